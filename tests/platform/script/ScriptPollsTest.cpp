/*
 * Tests WithPolls, which rewrites script text so that loops and function bodies call a poll. Loop
 * conditions are joined with a counter that calls __zidoPoll once in 64 passes, and each braced
 * function body starts by counting down __zidoCalls. Text in strings, comments, regular
 * expressions and property names stays as written, and so does code that cannot be parsed.
 */
#include "ScriptPolls.h"
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace {

// "@" stands for the loop's count and poll, "#" for the start of a function.
QString Expected(const char* text)
{
    // The loop count adds one and keeps the low six bits, so on every 64th pass it is zero and the
    // poll is called.
    return QString(text)
        .replace("#", "if (--__zidoCalls < 0) __zidoPoll(); var __zidoLoop = 0;")
        .replace("@", "(__zidoLoop = __zidoLoop + 1 & 63) || __zidoPoll()");
}

} // namespace

TEST(ScriptPolls, LoopsAndFunctionsPollOnTheirOwnLines)
{
    const struct {
        const char *Script, *Polled;
    } cases[] = {
        { "while (a < b) a++;", "while ((@) && (a < b)) a++;" },
        { "do {\n  a++;\n} while (a, b)", "do {\n  a++;\n} while ((@) && (a, b))" },
        { "for (var i = 0; i < f(1, 2); i++) {}", "for (var i = 0;(@) && ( i < f(1, 2)); i++) {}" },
        { "for (;;) {}", "for (;@;) {}" },
        { "for (var k in o) { f(k); }", "for (var k in o) { @; f(k); }" },
        { "for (const k of o) f(k);", "for (const k of o) f(k);" },
        { "function f(a = {}) {\n  return a;\n}", "function f(a = {}) { #\n  return a;\n}" },
        { "var g = function* () { 'use strict'; yield 1; };",
            "var g = function* () { 'use strict'; # yield 1; };" },
        { "function h() {\n  \"use strict\"\n  return 1;\n}",
            "function h() {\n  \"use strict\"; #\n  return 1;\n}" },
        { "f(x => { return x; }, y => y * 2);", "f(x => { # return x; }, y => y * 2);" },
        { "s = 'while (x) {}' + \"for (;;)\" + `function () { ${ g(function () {}) } }`;",
            "s = 'while (x) {}' + \"for (;;)\" + `function () { ${ g(function () { #}) } }`;" },
        { "// while (x)\n/* for (;;) {} */ a = 1;", "// while (x)\n/* for (;;) {} */ a = 1;" },
        { "if (a) /while (x)/.test(s);\nb = (c) / d; while (e) {}",
            "if (a) /while (x)/.test(s);\nb = (c) / d; while ((@) && (e)) {}" },
        { "o.while(1); p = { for: 1, function: 2 }; q?.for(2);",
            "o.while(1); p = { for: 1, function: 2 }; q?.for(2);" },
        { "while (x { }", "while (x { }" },
        { "a = 'open;\nwhile (x) {}", "a = 'open;\nwhile (x) {}" },
        { "/* open\nwhile (x) {}", "/* open\nwhile (x) {}" },
        { "a = `${ b`; while (x) {}", "a = `${ b`; while (x) {}" },
    };
    for (const auto& c : cases) {
        const QString polled = WithPolls(c.Script);
        EXPECT_EQ(polled, Expected(c.Polled)) << c.Script;
        // Line breaks must match, so an error's line in the polled text is also its line in the
        // script.
        EXPECT_EQ(polled.count('\n'), QString(c.Script).count('\n')) << c.Script;
    }
}
