// The program starts itself again with its heap in large pages: the same process and arguments,
// the user's own tunables kept, none left for what it starts, and a user's own choice of large
// pages respected.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {

struct Probe {
    QString tunables;
    QStringList args;
    int fresh = -1;
    int advised = -1;
    qint64 pid = -1;
    qint64 startedPid = 0;
};

Probe runProbe(const QString& tunables, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("VELMOR_TUNABLES_DADOS"));
    if (!tunables.isNull())
        env.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
    p.setProcessEnvironment(env);
    Probe r;
    p.start(QStringLiteral(HEAP_PAGES_PROBE), args);
    EXPECT_TRUE(p.waitForStarted());
    r.startedPid = p.processId();
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("tunables=")))
            r.tunables = line.mid(9);
        else if (line.startsWith(QLatin1String("arg=")))
            r.args << line.mid(4);
        else if (line.startsWith(QLatin1String("fresh=")))
            r.fresh = line.mid(6).toInt();
        else if (line.startsWith(QLatin1String("advised=")))
            r.advised = line.mid(8).toInt();
        else if (line.startsWith(QLatin1String("pid=")))
            r.pid = line.mid(4).toLongLong();
    }
    return r;
}

// "always [madvise] never": the mode the system chose.
QString largePageMode()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString modes = QString::fromLatin1(f.readAll());
    const qsizetype open = modes.indexOf(QLatin1Char('[')), close = modes.indexOf(QLatin1Char(']'));
    return open >= 0 && close > open ? modes.mid(open + 1, close - open - 1) : QString();
}

TEST(HeapPages, TheProgramRunsWithLargePagesAndHandsOnWhatItWasGiven)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "bajo el desinfectante de memoria el montón es el suyo";
#endif
    const QString mode = largePageMode();
    if (mode.isEmpty() || mode == u"never")
        GTEST_SKIP() << "este sistema no ofrece páginas grandes";
    const QStringList args{QStringLiteral("/A"), QStringLiteral("carpeta con espacios"), QStringLiteral("Año ñ")};
    struct Case {
        const char* what;
        QString given;      // GLIBC_TUNABLES at the start; null: none
        bool largePages;    // the heap advised to the kernel as one for large pages
        int fresh;          // a new block's first byte: 0xAA under glibc.malloc.perturb=85, else -1 (any)
    };
    const Case cases[] = {
        {"nothing given", QString(), true, -1},
        {"another tunable of the user's", QStringLiteral("glibc.malloc.perturb=85"), true, 0xAA},
        {"an empty setting", QStringLiteral(""), true, -1},
        {"the user's own choice of no large pages", QStringLiteral("glibc.malloc.hugetlb=0:glibc.malloc.perturb=85"),
         false, 0xAA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Probe r = runProbe(c.given, args);
        EXPECT_EQ(r.pid, r.startedPid) << "restarted as another process";
        EXPECT_EQ(r.args, args);
        if (c.fresh >= 0) {
            EXPECT_EQ(r.fresh, c.fresh) << "the user's own tunables were not at work";
        }
        EXPECT_EQ(r.tunables, c.given.isNull() ? QStringLiteral("(none)") : c.given)
            << "what the program starts would inherit a setting of ours";
        EXPECT_EQ(r.advised, int(c.largePages));
    }
}

} // namespace
