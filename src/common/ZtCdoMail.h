#pragma once
// Mail sending: TCDOMail is the component holding one message and its SMTP settings,
// TZtCdoMail the helper the program uses (settings from the connection file).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TCDOMail : public QObject {
public:
    explicit TCDOMail(QObject* oOwner = nullptr);

    struct Error {
        int nNumber = 0;
        QString cDescription;
    };

    QString cServer;
    int nPort = 0;                 // 0: 25
    bool lAuthenticate = false;
    bool lSSL = false;             // port 465: TLS from the start; other ports: STARTTLS
    QString cUser;
    QString cPassword;
    QStringList aAttachments;
    QString cFrom;
    QString cTO;                   // several addresses separated by "," or ";"
    QString cCC;
    QString cBCC;
    QString cSubject;
    QString cMessage;
    bool lHTML = false;
    Error oError;

    bool lInstalled() const { return lInstalled_; }

    void Create();
    void Free() {}
    bool Send();

private:
    bool lInstalled_ = false;
};

class TZtCdoMail {
public:
    explicit TZtCdoMail(QObject* oOwner = nullptr) { New(oOwner); }
    ~TZtCdoMail();
    TZtCdoMail(const TZtCdoMail&) = delete;
    TZtCdoMail& operator=(const TZtCdoMail&) = delete;

    QStringList aFiles;
    QStringList aTo;               // the first is the recipient
    QString cBody;
    QString cError;
    QString cSubject;
    QPointer<TCDOMail> oCdoMail;   // owned here unless New was given an owner

    TZtCdoMail& New(QObject* oOwner = nullptr);
    bool SetSmtpFromCnc(const QString& cFile);
    bool SendMail();

private:
    bool ownsMail_ = false;
};
