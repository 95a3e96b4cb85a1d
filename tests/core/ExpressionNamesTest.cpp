#include "core/ExpressionNames.h"

#include <gtest/gtest.h>

namespace {

TEST(ExpressionNames, UsesName)
{
    struct Row {
        const char* name;
        QString formula, part;
        bool expected;
    };
    const Row rows[] = {
        {"name followed by a plus", "金额1+金额10", "金额1", true},
        {"a longer name is another token", "金额10", "金额1", false},
        {"letter case is ignored", "A*b", "B", true},
        {"a comma is no delimiter", "x,b", "b", false},
        {"an empty name is always used", "x", "", true},
        {"parentheses delimit", "(a)", "a", true},
        {"blank, minus and slash delimit", "c a-d/e", "a", true},
        {"found after occurrences inside longer names", "ab+ba+aa+a", "a", true},
        {"only inside longer names", "ab+ba", "a", false},
        {"empty formula", "", "a", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ExpressionUsesName(row.formula, row.part), row.expected);
    }
}

TEST(ExpressionNames, ReplaceNameReplacesEveryWholeToken)
{
    struct Row {
        const char* name;
        QString formula, oldName, newName, expected;
    };
    const Row rows[] = {
        {"every occurrence, whatever its neighbours", "a+b*a", "a", "x", "x+b*x"},
        {"occurrences in parentheses", "(a)+(a)", "a", "x", "(x)+(x)"},
        {"a longer name starting with the name is kept", "金额1+金额10", "金额1", "新", "新+金额10"},
        {"a longer name ending with the name is kept", "ba+a", "a", "x", "ba+x"},
        {"a longer name with the same neighbours is kept", "a+ba+c", "a", "x", "x+ba+c"},
        {"letter case of the formula is ignored", "A*b-a", "a", "x", "x*b-x"},
        {"adjacent tokens", "a-a/a a", "a", "xy", "xy-xy/xy xy"},
        {"no whole token leaves the formula alone", "x,a+ab", "a", "x", "x,a+ab"},
        {"an empty old name changes nothing", "a+b", "", "x", "a+b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString formula = row.formula;
        ReplaceNameInExpression(formula, row.oldName, row.newName);
        EXPECT_EQ(formula, row.expected);
        if (!row.oldName.isEmpty() && row.oldName.compare(row.newName, Qt::CaseInsensitive) != 0)
            EXPECT_FALSE(ExpressionUsesName(formula, row.oldName));
    }
}

} // namespace
