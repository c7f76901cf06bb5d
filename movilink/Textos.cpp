/*
 * Holds one table of texts per language, each built once on first use. TextosIdioma picks a table
 * by language number and gives Spanish for any unknown number. InstalaTextosQt swaps the
 * translator used for Qt's own texts, first dropping the translator it installed the last time.
 * The list order of each table fixes which field each text fills.
 */
#include "Textos.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

Textos spanish()
{
    // A braced list fills the Textos fields in declaration order, so each table must list its 33
    // strings in the struct's order. A shorter list leaves the last fields empty, and a longer one
    // does not compile.
    return {
        QStringLiteral("Descargar controles..."),
        QStringLiteral("Descargar equivalencias..."),
        QStringLiteral("Cargar equivalencias..."),
        QStringLiteral("Cargar mensajes..."),
        QStringLiteral("Salir"),
        QStringLiteral("Idioma"),
        QStringLiteral("Otros"),
        QStringLiteral("Ver controles"),
        QStringLiteral("Ver equivalencias"),
        QStringLiteral("Ver número de serie"),
        QStringLiteral("Ver versión"),
        QStringLiteral("Configuración"),
        QStringLiteral("Puertos"),
        QStringLiteral("Acerca de"),
        QStringLiteral("¿Eliminar los controles?"),
        QStringLiteral("El archivo esta vacío"),
        QStringLiteral("Imposible grabar el archivo"),
        QStringLiteral("Imposible abrir el archivo"),
        QStringLiteral("¿Desea reemplazar el archivo"),
        QStringLiteral("Código"),
        QStringLiteral("Texto"),
        QStringLiteral("Carga finalizada"),
        QStringLiteral("Descarga finalizada"),
        QStringLiteral("¿Desea cargar las equivalencias?"),
        QStringLiteral("¿Desea cargar los mensajes?"),
        QStringLiteral(" Puerto: "),
        QStringLiteral("Directorio de descarga: "),
        QStringLiteral("Código de Usuario:"),
        QStringLiteral("&Puerto:"),
        QStringLiteral("&Directorio de descarga:"),
        QStringLiteral("&Directorio de carga:"),
        QStringLiteral("&Aceptar"),
        QStringLiteral("&Cancelar"),
    };
}

Textos english()
{
    // replaceQuestion has no question mark because the downloader adds a space, the file name and
    // "?" to it. portStatus carries its own spaces around the label.
    return {
        QStringLiteral("Download readings..."),
        QStringLiteral("Download equivalences table..."),
        QStringLiteral("Upload equivalences table..."),
        QStringLiteral("Upload messages..."),
        QStringLiteral("Exit"),
        QStringLiteral("Language"),
        QStringLiteral("Other"),
        QStringLiteral("View reader readings"),
        QStringLiteral("View reader equivalences table"),
        QStringLiteral("View reader serial number"),
        QStringLiteral("View reader version"),
        QStringLiteral("Configuration"),
        QStringLiteral("Ports"),
        QStringLiteral("About"),
        QStringLiteral("Delete Controls?"),
        QStringLiteral("The file is empty"),
        QStringLiteral("Cannot write the file"),
        QStringLiteral("Cannot read the file"),
        QStringLiteral("Do you want to replace the file"),
        QStringLiteral("Code"),
        QStringLiteral("Text"),
        QStringLiteral("Upload Complete"),
        QStringLiteral("Download Complete"),
        QStringLiteral("Do you want upload to upload the equivalences table?"),
        QStringLiteral("Do you want to upload messages?"),
        QStringLiteral(" Port: "),
        QStringLiteral("Download directory: "),
        QStringLiteral("&User code:"),
        QStringLiteral("&Port:"),
        QStringLiteral("&Downloading directory:"),
        QStringLiteral("&Uploading directory:"),
        QStringLiteral("&Ok"),
        QStringLiteral("&Cancel"),
    };
}

Textos italian()
{
    // The same field order as the other two tables: a text in the wrong position shows up under
    // the wrong menu item or dialog without any error.
    return {
        QStringLiteral("Scarica letture..."),
        QStringLiteral("Scarica tavole di equivalenza..."),
        QStringLiteral("Carica tavole di equivalenza..."),
        QStringLiteral("Carica messaggi..."),
        QStringLiteral("Esci"),
        QStringLiteral("Lingua"),
        QStringLiteral("Altro"),
        QStringLiteral("Vedi letture Movitag"),
        QStringLiteral("Vedi tavole di equivalenza letore"),
        QStringLiteral("Vedi numero seriale letore"),
        QStringLiteral("Vedi versione letore"),
        QStringLiteral("Configurazione"),
        QStringLiteral("Portas"),
        QStringLiteral("Riguardo a"),
        QStringLiteral("Cancellare Controllo?"),
        QStringLiteral("Il file è vuota"),
        QStringLiteral("Impossibile salvare il file"),
        QStringLiteral("Impossibile aprire il file"),
        QStringLiteral("Desiderate sostituire il file"),
        QStringLiteral("Codice"),
        QStringLiteral("Testo"),
        QStringLiteral("Caricamento terminato"),
        QStringLiteral("Scaricamento terminato"),
        QStringLiteral("Desiderate caricare le equivalenze?"),
        QStringLiteral("Desiderate caricare il messaggi?"),
        QStringLiteral(" Porta: "),
        QStringLiteral("Scarica directory: "),
        QStringLiteral("Codice &utente:"),
        QStringLiteral("&Porta:"),
        QStringLiteral("&Scarica directory:"),
        QStringLiteral("&Carica directory:"),
        QStringLiteral("&Ok"),
        QStringLiteral("&Cancelare"),
    };
}

} // namespace

const Textos& TextosIdioma(int language)
{
    // Function-local statics are built on the first call only, and the references returned stay
    // valid for the rest of the program.
    static const Textos es = spanish();
    static const Textos en = english();
    static const Textos it = italian();
    // For example, 2 gives en and 3 gives it, while 1, 0 or 7 all give es.
    switch (language) {
    case LanguageEnglish:
        return en;
    case LanguageItalian:
        return it;
    default:
        return es;
    }
}

bool InstalaTextosQt(QCoreApplication& app, const QString& folder, int language)
{
    // The catalogue of the language before goes, or it would go on answering for Qt's texts.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // For English the previous translator is already gone, so Qt falls back to its built-in
    // English texts.
    if (language == LanguageEnglish)
        return true;  // Qt's own texts are English already
    const QLocale locale = language == LanguageItalian ? QLocale(QLocale::Italian, QLocale::Italy)
                                                       : QLocale(QLocale::Spanish, QLocale::Spain);
    // Parented to the application, so a translator that stays installed is freed along with it.
    auto* qt = new QTranslator(&app);
    // An empty folder means Qt's own translations directory.
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // QTranslator::load tries qtbase_ with the locale name, such as qtbase_it_IT, then shorter
    // forms such as qtbase_it. The translator counts only if it both loads and installs.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir) && QCoreApplication::installTranslator(qt)) {
        installed = qt;
        return true;
    }
    // installed stays null after a failure, because the earlier translator was deleted above, so
    // the next call has nothing to remove.
    delete qt;
    return false;
}
