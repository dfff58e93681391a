/*
 * Checks ChooseDesignFile over a table of cases: an argument wins, a program named exactly
 * Veruvira with no argument quits, a .res file beside the program is taken next, and otherwise the
 * common folder gets the program's name, dots kept, plus ".res".
 */
#include "DesignChoice.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(DesignChoice, ArgumentTemplateBesideCommonCopyNone)
{
    TTestDir dir;
    dir.WriteFile("app/Stock.res", "x");
    const QString common = dir.Path("common");
    struct TCase {
        const char* Label;
        QStringList Arguments;
        QString Program;
        bool Quit;
        QString Chosen;
    } cases[] = {
        { "argument", { "/data/other.res" }, dir.Path("app/Stock"), false, "/data/other.res" },
        { "template with argument", { "/data/other.res" }, dir.Path("app/Veruvira"), false, "/data/other.res" },
        { "template alone", {}, dir.Path("app/Veruvira"), true, QString() },
        { "template name in another case", {}, dir.Path("app/veruvira"), false, common + "/veruvira.res" },
        { ".res beside", {}, dir.Path("app/Stock"), false, dir.Path("app/Stock.res") },
        { "common application data", {}, dir.Path("app/Sales"), false, common + "/Sales.res" },
        { "dotted name", {}, dir.Path("app/Sales.v2"), false, common + "/Sales.v2.res" },
    };
    // "veruvira" in lower case does not quit; it falls through to the common folder like any other
    // name.
    for (const TCase& c : cases) {
        const TDesignChoice choice = ChooseDesignFile(c.Arguments, c.Program, common);
        EXPECT_EQ(choice.Quit, c.Quit) << c.Label;
        EXPECT_EQ(choice.FileName, c.Chosen) << c.Label;
    }
}
