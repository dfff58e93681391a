// Turns RTF texts of 300,000 and of 3,000,000 nested groups, none closed, into HTML. Prints the
// times and their ratio, the larger one against ten times the smaller.
#include "BenchTiming.h"
#include "URtfHtml.h"

#include <QByteArray>
#include <cstdio>

namespace {

double NestedSeconds(qsizetype groups)
{
    const QByteArray rtf = "{\\rtf1 " + QByteArray(groups, '{') + "text";
    return Best([&rtf] {
        if (RtfToHtml(rtf).isEmpty())
            std::fprintf(stderr, "no html\n");
    });
}

} // namespace

int main()
{
    const double small = NestedSeconds(300000), big = NestedSeconds(3000000);
    std::printf("rtf 300,000 groups: %.4f s\n", small);
    std::printf("rtf 3,000,000 groups: %.4f s\n", big);
    std::printf("ratio rtf_depth: %.3f (target < 1.5)\n", big / (10 * small));
    return 0;
}
