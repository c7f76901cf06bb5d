#pragma once
// Application-wide state shared by every screen: named slots filled at start-up and changed
// by a few screens (settings dialog, imports, the record viewer's history).
//
// Slots are looked up by their exact name. The typed getters cover the slots the whole program
// reads, so a misspelt name is a compile error there; a slot never set reads as an invalid
// QVariant (false, empty text, empty list).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kit {

class AppDataSlots {
public:
    QVariant get(const QString& name) const { return slots_.value(name); }
    void set(const QString& name, const QVariant& value) { slots_.insert(name, value); }
    bool has(const QString& name) const { return slots_.contains(name); }
    // Forgets every slot (start-up fills them again; tests start from nothing).
    void clear() { slots_.clear(); }

    bool flag(const QString& name) const { return get(name).toBool(); }
    QString text(const QString& name) const { return get(name).toString(); }
    QStringList list(const QString& name) const { return get(name).toStringList(); }

    bool lOjo() const { return flag(QStringLiteral("lOjo")); }
    QString cIni() const { return text(QStringLiteral("cIni")); }
    QString cCnc() const { return text(QStringLiteral("cCnc")); }
    QString cCnc2() const { return text(QStringLiteral("cCnc2")); }
    bool lCruce() const { return flag(QStringLiteral("lCruce")); }
    bool lShowCrotal() const { return flag(QStringLiteral("lShowCrotal")); }
    QString cSigla() const { return text(QStringLiteral("cSigla")); }
    QString cEmpresa() const { return text(QStringLiteral("cEmpresa")); }
    QString cCEA() const { return text(QStringLiteral("cCEA")); }
    QStringList aCeas() const { return list(QStringLiteral("aCeas")); }
    bool lExcel() const { return flag(QStringLiteral("lExcel")); }
    bool lCarne() const { return flag(QStringLiteral("lCarne")); }
    bool lDebug() const { return flag(QStringLiteral("lDebug")); }
    QStringList aHstGen() const { return list(QStringLiteral("aHstGen")); }
    bool lUpdate() const { return flag(QStringLiteral("lUpdate")); }
    bool lLeeBtnXp() const { return flag(QStringLiteral("lLeeBtnXp")); }
    bool lLeeToolBar() const { return flag(QStringLiteral("lLeeToolBar")); }
    QString cTipoServer() const { return text(QStringLiteral("cTipoServer")); }
    QString cTipoInsemina() const { return text(QStringLiteral("cTipoInsemina")); }

private:
    QHash<QString, QVariant> slots_;
};

// The one instance of the process (GUI thread only).
AppDataSlots& AppData();

} // namespace kit
