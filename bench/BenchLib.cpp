// Turns RTF texts of 300,000 and of 3,000,000 nested groups, none closed, into HTML. Prints the
// times and their ratio, the larger one against ten times the smaller.
#include "BenchOptions.h"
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

int main(int argc, char** argv)
{
    const TBenchOptions options(argc, argv);
    const qsizetype groups = options.Size(300000, 10000);
    const double small = NestedSeconds(groups), big = NestedSeconds(10 * groups);
    std::printf("rtf %lld groups: %.4f s\n", static_cast<long long>(groups), small);
    std::printf("rtf %lld groups: %.4f s\n", static_cast<long long>(10 * groups), big);
    std::printf("ratio rtf_depth: %.3f (target < 1.5)\n", big / (10 * small));
    return 0;
}
