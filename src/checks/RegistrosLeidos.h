#pragma once
// The animal registers of a test read once, for the scans that look up every animal of a
// table: the answer of TBuscaRegistro::Busca (the first register of the order holding the
// code, on the first of its records in the register's code tag) and the fields the scan reads
// of it, from memory instead of a seek and a record read per animal. A register whose code tag
// is not its code field as stored is sought as before.

#include "common/TablaLeida.h"
#include "common/Registros.h"

#include <QString>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace checks {

class RegistrosLeidos {
public:
    // `campos`: the fields read of a found record, by name.
    // With `mismoAnimal`, BuscaMismoAnimal too (the tags it would seek on are the caller's).
    RegistrosLeidos(TBuscaRegistro& registros, std::vector<const char*> campos, bool mismoAnimal = false);
    ~RegistrosLeidos();

    struct Hallado {
        Registro registro = Registro::Ninguno;
        uint32_t recno = 0;
        explicit operator bool() const { return registro != Registro::Ninguno; }
    };
    Hallado Busca(const QString& codigo, std::initializer_list<Registro> orden = TBuscaRegistro::kOrden);
    // TBuscaRegistro::BuscaMismoAnimal: the code's number in any flock.
    Hallado BuscaMismoAnimal(const QString& codigo, std::initializer_list<Registro> orden = TBuscaRegistro::kOrden);
    // TBuscaRegistro::EsMacho, with "Sexo" the `sexo`-th field of `campos`.
    bool EsMacho(const QString& codigo, int sexo);
    // The i-th field of `campos` of the record found.
    xbase::Date date(const Hallado& h, int campo) const;
    QString text(const Hallado& h, int campo) const;

private:
    struct Leido {
        std::unique_ptr<TablaLeida> t;
        std::vector<int> columna; // per field asked, its column in t (-1: the register lacks it)
        // Codes (and codes from their third character) as stored, each with its lowest record,
        // sorted; the texts are those of t.
        std::vector<std::pair<std::string_view, uint32_t>> porCodigo, porNumero;
    };
    Leido* leido(Registro r) const;
    TBuscaRegistro& registros_;
    std::vector<const char*> campos_;
    std::array<std::unique_ptr<Leido>, 5> leidos_; // by Registro; null: sought in the data set
};

} // namespace checks
