#pragma once
// The program's texts in its three languages (1 Spanish, 2 English, 3 Italian).
#include <QString>

struct Textos {
    QString downloadReadings;      // menu items
    QString downloadEquivalences;
    QString uploadEquivalences;
    QString uploadMessages;
    QString exit;
    QString language;
    QString other;
    QString viewReadings;
    QString viewEquivalences;
    QString viewSerialNumber;
    QString viewVersion;
    QString configuration;
    QString ports;
    QString about;
    QString eraseQuestion;         // messages
    QString emptyFile;
    QString writeError;
    QString readError;
    QString replaceQuestion;
    QString codeHeading;
    QString textHeading;
    QString uploadComplete;
    QString downloadComplete;
    QString uploadEquivalencesQuestion;
    QString uploadMessagesQuestion;
    QString portStatus;            // status bar, followed by the port
    QString downloadFolderStatus;  // status bar, followed by the folder
    QString userCodeLabel;         // settings dialog
    QString portLabel;
    QString downloadFolderLabel;
    QString uploadFolderLabel;
    QString okButton;
    QString cancelButton;
};

constexpr int LanguageSpanish = 1;
constexpr int LanguageEnglish = 2;
constexpr int LanguageItalian = 3;

// The texts of a language; an unknown number gives the Spanish ones.
const Textos& TextosIdioma(int language);

class QCoreApplication;
// Qt's own texts (standard buttons, file dialogs) in a language of the program (an unknown
// number gives Spanish) from the system's Qt catalogue, in place of those of the language
// before; false when that catalogue is missing, and the program goes on with Qt's English.
bool InstalaTextosQt(QCoreApplication& app, const QString& folder = QString(), int language = LanguageSpanish);

inline const QString TimeOutText = QStringLiteral("Time out");
