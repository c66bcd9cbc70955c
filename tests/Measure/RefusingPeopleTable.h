#pragma once
// A people database that refuses every change of a person until the refusal is dropped: a
// trigger that another connection put in, as another program might.
#include "Sql/SqlDatabase.h"

#include <QString>

#include <string_view>

namespace tessarin::measuretest {

class RefusingPeopleTable {
public:
    explicit RefusingPeopleTable(const QString& database) : other_(database)
    {
        refusing_ = run("CREATE TRIGGER refuse_for_now BEFORE UPDATE ON USERINFO "
                        "BEGIN SELECT RAISE(ABORT, 'the people table refuses for now'); END");
    }
    bool refusing() const { return refusing_; }
    bool drop() { return run("DROP TRIGGER refuse_for_now"); }

    static QString reason() { return QStringLiteral("the people table refuses for now"); }

private:
    bool run(std::string_view statement) { return other_.prepare(statement).step() == sql::SqlStatement::Step::Done; }

    sql::SqlDatabase other_;
    bool refusing_ = false;
};

} // namespace tessarin::measuretest
