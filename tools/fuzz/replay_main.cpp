// The fuzz target's driver where the compiler has no libFuzzer (g++): runs the target over every
// input of the corpus folder, then over changed copies of them (bytes set to values a reader
// trips on, cut, repeated) until the given seconds are over. The changes follow a fixed seed,
// so a run that fails fails again the same way.
//
//     dbf_fuzz [-max_total_time=SECONDS] CORPUS
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

QByteArray changed(QByteArray input, std::mt19937& random)
{
    static const char tricky[] = {'\0', '\x01', '\x7F', '\x80', '\xFF', '\x0D', '\x1A', '*', ' ', '9'};
    const int changes = 1 + int(random() % 8);
    for (int i = 0; i < changes && !input.isEmpty(); ++i) {
        const qsizetype at = qsizetype(random() % quint32(input.size()));
        switch (random() % 5) {
        case 0:
            input[at] = tricky[random() % sizeof tricky];
            break;
        case 1:
            input[at] = char(input[at] ^ (1 << (random() % 8)));
            break;
        case 2:
            input.truncate(at);
            break;
        case 3:
            input.insert(at, input.mid(at, qsizetype(random() % 64)));
            break;
        default:
            input[at] = char(random());
            break;
        }
    }
    return input.left(4096);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    double seconds = 5;
    QString corpus;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("-max_total_time=")))
            seconds = arg.section(QLatin1Char('='), 1).toDouble();
        else if (!arg.startsWith(QLatin1Char('-')))
            corpus = arg;
    }
    QList<QByteArray> inputs;
    const QDir folder(corpus);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            inputs.append(file.readAll());
    }
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no inputs in %s\n", qPrintable(corpus));
        return 1;
    }
    for (const QByteArray& input : inputs)
        run(input);
    std::mt19937 random(20260512);
    QElapsedTimer timer;
    timer.start();
    qint64 runs = 0;
    while (timer.elapsed() < qint64(seconds * 1000)) {
        run(changed(inputs.at(qsizetype(random() % quint32(inputs.size()))), random));
        ++runs;
    }
    std::printf("%lld changed inputs read without a fault\n", static_cast<long long>(runs));
    return 0;
}
