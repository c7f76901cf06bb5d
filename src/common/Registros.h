#pragma once
// Which register holds an animal: genealogies, the auxiliary register (code field Codigo),
// leavings and, with crossbreeding, the non-registered ewes. An animal is found by its code,
// or as the same animal in any flock: the same code without its first two characters (the
// flock prefix), sought on temporary tags so that no register is ever read through.

#include "common/Codigos.h"

#include <QString>

#include <initializer_list>

enum class Registro { Ninguno, Genealo, Auxiliar, Bajas, Otras };

// The same animal under any flock code: both codes (trimmed) identical from the third
// character on, the fixed identifier of origin flock and number.
bool IDFIJOIGUAL(const QString& codigo1, const QString& codigo2);

// " (Genealogías)" without its blank: "(Genealogías)", "(Auxiliar)", "(Bajas)", "(Otras)";
// empty for none.
QString ETIQUETAREGISTRO(Registro registro);

class TBuscaRegistro {
public:
    // The registers of a screen; the non-registered ewes count only with crossbreeding on.
    TBuscaRegistro(const TDbfRegistros& registros, bool cruce);

    static constexpr std::initializer_list<Registro> kOrden = {Registro::Genealo, Registro::Auxiliar,
                                                               Registro::Bajas, Registro::Otras};

    // The first register of `orden` holding the code (padded to 10); its data set is left on
    // the animal's record.
    Registro Busca(const QString& codigo, std::initializer_list<Registro> orden = kOrden);
    // The same with the code's number in any flock, on the temporary tag made by
    // TagsMismoAnimal (a register without it is passed over).
    Registro BuscaMismoAnimal(const QString& codigo, std::initializer_list<Registro> orden = kOrden);
    // Makes the temporary tag on the code from its third character for each register given
    // (once per data set: a tag already made is reused). False when none had to be built.
    bool TagsMismoAnimal(std::initializer_list<Registro> registros, const QString& tag = QStringLiteral("Tmp"));

    // A male: genealogies or leavings say so by their Sexo; the auxiliary register holds
    // females only; the non-registered ewes (crossbreeding on) by their Sexo.
    bool EsMacho(const QString& codigo);

    // The register's data set, null when the screen lacks it or it is closed.
    kit::TDbfDataSet* dataSet(Registro registro) const;
    QString text(Registro registro, const char* field) const;
    xbase::Date date(Registro registro, const char* field) const;

private:
    TDbfRegistros registros_;
    bool cruce_;
    QString tagMismo_ = QStringLiteral("Tmp");
};
