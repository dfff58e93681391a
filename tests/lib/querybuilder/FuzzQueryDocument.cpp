// fuzz_query_document RUNS [SEED]: loads mutations of the document tests' documents (lines
// dropped, repeated, swapped, numbers changed, text cut, bytes flipped) on the fake engine. A
// mutation may load or be refused; a crash or a refusal that changed the query is a fault.
#include "Errors.h"
#include "FakeEngine.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

namespace {

// Splits on CRLF, applies one to three random steps of six kinds, and joins the lines again with
// CRLF, so each step sees the lines left by the step before; the loop stops early once every line
// has been removed.
QString Mutate(const QString& document, QRandomGenerator& random)
{
    QStringList lines = document.split("\r\n");
    // Reads the current size on each call, so an index stays in range after removals and inserts;
    // the loop guard keeps the size above zero whenever this is called.
    const auto any = [&] { return int(random.bounded(quint32(lines.size()))); };
    const int steps = 1 + int(random.bounded(3u));
    for (int step = 0; step < steps && !lines.isEmpty(); ++step) {
        // Values 0 to 4 pick the line edits; 5 falls to the default, the bit flip.
        switch (random.bounded(6u)) {
        case 0:
            lines.removeAt(any());
            break;
        case 1: {
            const int at = any();
            lines.insert(at, lines[at]);
            break;
        }
        case 2:
            lines.swapItemsAt(any(), any());
            break;
        case 3: {
            // Seven values, among them zero, a negative and the largest int, so the index drawn
            // below is bounded by 7.
            static const int numbers[] = { -1, 0, 1, 2, 7, 1000, 2147483647 };
            lines[any()] = QString::number(numbers[random.bounded(7u)]);
            break;
        }
        case 4: {
            const int at = any();
            // The bound is the length plus one, so a 5-character line keeps anywhere from 0 to all
            // 5 characters.
            lines[at].truncate(int(random.bounded(quint32(lines[at].size() + 1))));
            break;
        }
        default: {
            // Flips bit 0 to 7 of one byte of the whole text; re-splitting afterwards lets a flip
            // in a CR or LF merge or split lines.
            QByteArray bytes = lines.join("\r\n").toUtf8();
            if (!bytes.isEmpty())
                bytes[int(random.bounded(quint32(bytes.size())))] ^= char(1 << random.bounded(8u));
            lines = QString::fromUtf8(bytes).split("\r\n");
        }
        }
    }
    return lines.join("\r\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_query_document RUNS [SEED]\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    const long runs = std::atol(argv[1]);
    // Without a SEED the generator starts from 1, so runs repeat exactly.
    QRandomGenerator random(argc > 2 ? quint32(std::strtoul(argv[2], nullptr, 10)) : 1u);
    TSampleQuery sample;
    const QStringList documents = SampleDocuments();
    sample.Query.LoadFromText(documents.last());
    // The text of the last query that loaded; a refused load must leave the saved text equal to
    // it.
    QString state = sample.Query.SaveToText();
    for (long run = 0; run < runs; ++run) {
        const QString mutated = Mutate(documents[int(random.bounded(quint32(documents.size())))], random);
        try {
            sample.Query.LoadFromText(mutated);
            state = sample.Query.SaveToText();
        } catch (const EZidoError&) {
            // Only EZidoError counts as a refusal; any other exception leaves main and ends the
            // run.
            if (sample.Query.SaveToText() != state) {
                std::fprintf(stderr, "run %ld: a refused document changed the query\n", run);
                return 1;
            }
        }
    }
    std::printf("fuzz query document: %ld runs\n", runs);
    return 0;
}
