// Where the CJK faces come from: the start-up runs in a fresh process each time
// (tessarin_cjk_font_probe, since a process keeps the faces it has loaded), with the build's
// copies in a folder of the test, and with or without the system's Noto CJK. The copies draw
// whether or not the system has its own; a copy that does not load is named with its fault,
// and then neither copy draws, so that no page mixes a copy and an installed face.
#include "QtFixtureDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

const QStringList kCuts{QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans CJK JP"),
                        QStringLiteral("Noto Sans CJK SC")};
const QString kRegular = QStringLiteral("NotoSansCJK-Regular.ttc");
const QString kBold = QStringLiteral("NotoSansCJK-Bold.ttc");

enum class SystemFaces { Installed, None };

// One line of the probe: what draws "高" in `family` (or the default font).
struct Drawing {
    QString family;
    bool bold = false;
    QString drawnBy;
    int weight = 0;
    quint32 glyph = 0;
    bool mapsRadicals = false;
};

struct ProbeRun {
    QString errors;
    QList<Drawing> drawings;
};

QString buildCopy(const QString& file)
{
    return QDir(QStringLiteral(TESSARIN_FONTS_DIR)).filePath(file);
}

// `path` holds the first `size` bytes of the build's copy of the same name.
void writeCutCopy(const QString& path, qint64 size)
{
    QFile source(buildCopy(QFileInfo(path).fileName()));
    QFile target(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(target.write(source.read(size)), size);
}

std::ostream& operator<<(std::ostream& out, const Drawing& d)
{
    return out << d.family.toStdString() << (d.bold ? " bold" : "") << " drawn by " << d.drawnBy.toStdString()
               << " (weight " << d.weight << ", glyph " << d.glyph << (d.mapsRadicals ? ", maps radicals)" : ")");
}

class CjkFontCopiesTest : public ::testing::Test {
protected:
    // A folder holding the build's copies, linked (each is 20 MB).
    QString copiesFolder(const QString& name)
    {
        const QString folder = work.filePath(name);
        QDir().mkpath(folder);
        for (const QString& file : {kRegular, kBold})
            EXPECT_TRUE(QFile::link(buildCopy(file), QDir(folder).filePath(file)));
        return folder;
    }

    // A fontconfig set-up that lists the DejaVu faces only, as on a machine without Noto CJK.
    QString configurationWithoutCjk()
    {
        const QString path = work.filePath(QStringLiteral("fonts.conf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                  "  <cachedir>%1</cachedir>\n</fontconfig>\n")
                       .arg(work.filePath(QStringLiteral("fontconfig-cache")))
                       .toUtf8());
        return path;
    }

    ProbeRun probe(const QString& folder, SystemFaces system)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QStringList arguments{folder};
        if (system == SystemFaces::None) {
            environment.insert(QStringLiteral("FONTCONFIG_FILE"), configurationWithoutCjk());
            arguments << QStringLiteral("--no-installed-fonts");
        }
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TESSARIN_CJK_FONT_PROBE), arguments);
        // A probe that works takes about a second; the bound only keeps a hung one from stalling the suite.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the probe did not finish";
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        ProbeRun run{QString::fromUtf8(process.readAllStandardError()), {}};
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('|');
            if (f.size() != 6) {
                ADD_FAILURE() << "unexpected probe line: " << line.toStdString();
                continue;
            }
            run.drawings.append({f[0], f[1] == QLatin1String("bold"), f[2], f[3].toInt(), f[4].toUInt(),
                                 f[5] == QLatin1String("radicals mapped")});
        }
        EXPECT_EQ(run.drawings.size(), kCuts.size() * 2 + 1) << run.errors.toStdString();
        return run;
    }

    // The start-up's own lines on stderr (Qt may add its own).
    static QStringList startUpLines(const ProbeRun& run)
    {
        return run.errors.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^tessarin: ")));
    }

    QTemporaryDir work;
};

// Every cut and weight, and the default font's fall-back, draws the ideograph from a copy:
// the face of its own family and weight, which maps no radical.
void expectDrawnByTheCopies(const ProbeRun& run)
{
    for (const Drawing& d : run.drawings) {
        EXPECT_NE(d.glyph, 0u) << d;
        EXPECT_FALSE(d.mapsRadicals) << d;
        if (d.family == QLatin1String("default")) {
            EXPECT_TRUE(d.drawnBy.startsWith(QLatin1String("Noto Sans CJK"))) << d;
            continue;
        }
        EXPECT_EQ(d.drawnBy, d.family) << d;
        EXPECT_EQ(d.weight, d.bold ? 700 : 400) << d;
    }
}

TEST_F(CjkFontCopiesTest, TheCopiesDrawWithOrWithoutTheSystemsNotoCjk)
{
    const QString folder = copiesFolder(QStringLiteral("fonts"));
    for (const SystemFaces system : {SystemFaces::None, SystemFaces::Installed}) {
        SCOPED_TRACE(system == SystemFaces::None ? "no Noto CJK on the system" : "Noto CJK installed");
        const ProbeRun run = probe(folder, system);
        expectDrawnByTheCopies(run);
        EXPECT_EQ(startUpLines(run), QStringList()) << run.errors.toStdString();
    }
}

TEST_F(CjkFontCopiesTest, ACopyThatDoesNotLoadIsNamedAndNeitherCopyDraws)
{
    struct Case {
        const char* name;
        QString damaged;                                // the copy spoilt
        std::function<void(const QString&)> spoil;     // its path
        QString fault;
    };
    const auto cutTo = [](qint64 size) { return [size](const QString& path) { writeCutCopy(path, size); }; };
    const std::vector<Case> cases{
        {"the regular copy cut to 1 MB", kRegular, cutTo(1 << 20), "is cut short (its tables run past its end)"},
        // Qt loads this one and then draws boxes in the faces whose character maps are cut off.
        {"the regular copy short of its last kilobyte", kRegular, cutTo(QFileInfo(buildCopy(kRegular)).size() - 1024),
         "is cut short (its tables run past its end)"},
        {"the regular copy empty", kRegular, cutTo(0), "is empty"},
        {"the bold copy a text", kBold,
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("not a font\n");
         },
         "is not a font collection"},
        {"the bold copy missing", kBold, [](const QString&) {}, "is missing"},
        {"the regular copy a folder", kRegular, [](const QString& path) { QDir().mkpath(path); }, "is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = copiesFolder(QString::fromLatin1(c.name).replace(' ', '-'));
        const QString damaged = QDir(folder).filePath(c.damaged);
        QFile::remove(damaged);
        c.spoil(damaged);

        const ProbeRun run = probe(folder, SystemFaces::Installed);
        EXPECT_EQ(startUpLines(run),
                  QStringList({QStringLiteral("tessarin: the copies of the CJK fonts are not used: %1 %2.").arg(damaged, c.fault),
                               QStringLiteral("tessarin: the installed Noto Sans CJK faces draw instead; the text of printed "
                                              "Chinese and Japanese pages may read back as other characters.")}))
            << run.errors.toStdString();
        // Both weights are the installed faces, which map the radicals too.
        for (const Drawing& d : run.drawings) {
            EXPECT_NE(d.glyph, 0u) << d;
            EXPECT_TRUE(d.mapsRadicals) << d;
        }
    }
}

TEST_F(CjkFontCopiesTest, WithoutTheSystemsNotoCjkADamagedCopyLeavesNoCjkFace)
{
    // The regular copy loads first: a damaged bold one leaves it loaded, to be removed again.
    for (const QString& damagedCopy : {kRegular, kBold}) {
        SCOPED_TRACE(damagedCopy.toStdString());
        const QString folder = copiesFolder(QFileInfo(damagedCopy).baseName());
        const QString damaged = QDir(folder).filePath(damagedCopy);
        QFile::remove(damaged);
        writeCutCopy(damaged, 1 << 20);

        const ProbeRun run = probe(folder, SystemFaces::None);
        EXPECT_EQ(startUpLines(run),
                  QStringList({QStringLiteral("tessarin: the copies of the CJK fonts are not used: %1 is cut short (its "
                                              "tables run past its end).")
                                   .arg(damaged),
                               QStringLiteral("tessarin: no Noto Sans CJK font found; Korean, Chinese and Japanese texts "
                                              "may not show.")}))
            << run.errors.toStdString();
        for (const Drawing& d : run.drawings)
            EXPECT_FALSE(d.drawnBy.startsWith(QLatin1String("Noto Sans CJK"))) << d;
    }
}

} // namespace
