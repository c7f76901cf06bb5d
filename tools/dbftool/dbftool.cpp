// dbftool: looks into and fills the engine's tables from the command line.

#include "commands.h"

#include "xbase/dbtkey.h"
#include "xbase/error.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// main looks the command up by name in this table and usage lists it in the same order; each run
// function gets only the arguments after the command name.
const dbftool::Command kCommands[] = {
    {"struct", "TABLA", "lista los campos: nombre tipo anchura decimales", dbftool::cmdStruct},
    {"dump", "TABLA [--index INDICE --tag ETIQUETA]", "lista los registros visibles: número|campo|campo...",
     dbftool::cmdDump},
    {"create", "TABLA 'NOMBRE C 10, FECHA D, CANT N 5 2, ...'", "crea una tabla vacía", dbftool::cmdCreate},
    {"append", "TABLA", "añade las líneas de la entrada (campos separados por |, fechas AAAAMMDD)", dbftool::cmdAppend},
    {"index", "TABLA INDICE 'ETIQUETA=expresión [FOR condición] [DESCENDING]' ...",
     "crea el fichero de índices con esas etiquetas", dbftool::cmdIndex},
    {"seek", "TABLA INDICE ETIQUETA CLAVE [--soft]", "número del registro encontrado, o \"not found\"",
     dbftool::cmdSeek},
    {"check", "TABLA INDICE", "comprueba orden, número de claves y registros de cada etiqueta", dbftool::cmdCheck},
};

// The return value is the exit status: 0 when help was asked for on stdout, 2 when it follows a
// usage error on stderr.
int usage(FILE* out)
{
    std::fprintf(out, "uso: dbftool ORDEN ARGUMENTOS\n");
    for (const auto& c : kCommands) std::fprintf(out, "  dbftool %s %s\n      %s\n", c.name, c.usage, c.summary);
    return out == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's own key functions, so that its indexes read and check like any other.
    xbase::registerDbtIndice();
    // With no command name the help goes to stderr and the exit status is 2.
    if (argc < 2) return usage(stderr);
    if (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help"))
        return usage(stdout);
    for (const auto& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        dbftool::Args args(argv + 2, argv + argc);
        // Only xbase::Error is caught; it becomes one stderr line prefixed with the command name,
        // with exit status 1. Other exceptions leave main.
        try {
            return c.run(args);
        } catch (const xbase::Error& e) {
            std::fprintf(stderr, "dbftool %s: %s\n", c.name, e.what());
            return 1;
        }
    }
    // Reached only when no entry's name matches argv[1].
    std::fprintf(stderr, "dbftool: orden desconocida \"%s\"\n", argv[1]);
    return usage(stderr);
}
