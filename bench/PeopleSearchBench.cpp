// The people screen's live search runs at every keystroke in the name field; its name is
// compared composed, each stored name composed by the database function as the row is read.
// 10 000 people (a quarter each: ASCII, Spanish composed, Spanish with separate marks, Hangul
// as conjoining jamo), searched by the start of a name, against the same searches by chart ID,
// which compare the stored text as it is: what is left is what composing each name costs. The
// database lives in a temporary folder.
#include "Console.h"
#include "UserManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kPeople = 10000;

QString nameOf(int person)
{
    static const QString kinds[] = {
        QStringLiteral("Kim Minji"),
        QStringLiteral("María del Carmen Fernández de Córdoba"),
        QStringLiteral("María del Carmen Fernández de Córdoba").normalized(QString::NormalizationForm_D),
        QStringLiteral("남궁민서 하윤지우").normalized(QString::NormalizationForm_D),
    };
    return kinds[person % 4] + QStringLiteral(" %1").arg(person);
}

struct PeopleStore {
    QTemporaryDir folder;
    std::unique_ptr<tessarin::UserManager> people;

    PeopleStore()
    {
        const QString path = folder.path() + QStringLiteral("/tessarin.db");
        tessarin::ConsoleCapture quiet;
        people = std::make_unique<tessarin::UserManager>(path);
        people->createTable();
        // Written in one transaction through sqlite3 itself: one insert each would sync
        // the file ten thousand times.
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           R"(INSERT INTO "USERINFO" ("ID", "Name", "Gender", "Birth_Year", "Birth_Month",
                              "Birth_Day", "SaveTime") VALUES (?, ?, 1, 1980, 3, 5, '2024-06-15T03:00:00'))",
                           -1, &insert, nullptr);
        for (int person = 0; person < kPeople; ++person) {
            // The people named "María del …" have chart IDs that begin with "M-".
            const QByteArray id = (person % 4 == 1 || person % 4 == 2 ? QStringLiteral("M-%1") : QStringLiteral("C-%1"))
                                      .arg(person)
                                      .toUtf8();
            const QByteArray name = nameOf(person).toUtf8();
            sqlite3_bind_text(insert, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

PeopleStore& store()
{
    static PeopleStore shared;
    return shared;
}

void search(benchmark::State& state, const QString& id, const QString& name)
{
    auto& people = *store().people;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto answer = people.searchUsers(id, name, tessarin::GanderType::All, 0, 0, 0);
        found = answer ? answer->size() : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}

// Half the people begin with "María del": every row is composed and half are read.
void BM_SearchByNameStart(benchmark::State& state) { search(state, {}, QStringLiteral("María del")); }
// A start nobody has: every row composed, none read; what the composition alone costs.
void BM_SearchByNameNobodyHas(benchmark::State& state) { search(state, {}, QStringLiteral("Zz")); }
// The same by chart ID, compared as stored: the baselines.
void BM_SearchByIdStart(benchmark::State& state) { search(state, QStringLiteral("M-"), {}); }
void BM_SearchByIdNobodyHas(benchmark::State& state) { search(state, QStringLiteral("Zz"), {}); }

} // namespace

BENCHMARK(BM_SearchByNameStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchByNameNobodyHas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchByIdStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchByIdNobodyHas)->Unit(benchmark::kMillisecond);
