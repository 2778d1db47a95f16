// Build-time tool: draws SVG pictures at given sizes exactly as the running program would
// (the same icon engine, the same rim) and writes them out as C++ arrays.
// Usage: quenmark_prerender OUTPUT.cpp {rim|plain}=SIDE[,SIDE...] NAME=FILE.svg ... [...]
#include "PictureRim.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

// Options from the latest rim= or plain= argument, which hold for the pictures named after it
// until the next such argument. With "rim=16,24 a=a.svg plain=32 b=b.svg", a is drawn at 16 and 24
// with the rim, b at 32 without.
struct Group {
    bool rim = false;
    QList<int> sides;
};

int fail(const QString& message) {
    std::fprintf(stderr, "quenmark_prerender: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // A build machine may have no display; nothing here is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin from that variable, so the variable must be set
    // before it runs.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() < 3)
        return fail(QStringLiteral("usage: OUTPUT {rim|plain}=SIDES NAME=FILE..."));

    // Both texts grow in one pass but stay apart, because the table refers to the arrays and they
    // must be declared before it.
    QString arrays;
    QString table;
    QTextStream arraysOut(&arrays);
    QTextStream tableOut(&table);
    // Runs on across pictures and groups, so no two arrays share a name.
    Group group;
    int count = 0;
    for (const QString& arg : args.mid(1)) {
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        // Turns down both a missing "=" (-1) and an empty name (0).
        if (equals <= 0)
            return fail(QStringLiteral("not NAME=VALUE: ") + arg);
        const QString key = arg.left(equals);
        const QString value = arg.mid(equals + 1);
        if (key == QLatin1String("rim") || key == QLatin1String("plain")) {
            group = Group{key == QLatin1String("rim"), {}};
            for (const QString& side : value.split(QLatin1Char(',')))
                group.sides.append(side.toInt());
            continue;
        }
        if (!QFile::exists(value))
            return fail(QStringLiteral("no such file: ") + value);
        const QIcon icon(value);
        for (const int side : group.sides) {
            // Device pixels, as the window's icon engine asks for them.
            const QImage image = quenmark::ui::drawPicture(icon, QSize(side, side), QIcon::Normal,
                                                           QIcon::Off, group.rim);
            // The loops below read side rows of side pixels, so an image of another size would be
            // read out of bounds.
            if (image.size() != QSize(side, side))
                return fail(QStringLiteral("cannot draw ") + value);
            arraysOut << "const std::uint32_t kPicture" << count << "[] = {";
            for (int y = 0; y < side; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                // Eight values to a line, starting afresh with each row: a side of 20 gives 8, 8
                // and 4. Padding keeps leading zeros, so ff00 is written 0x0000ff00.
                for (int x = 0; x < side; ++x)
                    arraysOut << ((x % 8) ? " " : "\n    ") << "0x"
                              << QString::number(row[x], 16).rightJustified(8, QLatin1Char('0'))
                              << ",";
            }
            arraysOut << "\n};\n";
            tableOut << "    {\"" << key << "\", " << side << ", " << (group.rim ? "true" : "false")
                     << ", kPicture" << count << "},\n";
            ++count;
        }
    }

    // The target is replaced only by commit(), so a return before that leaves an earlier output as
    // it was.
    QSaveFile output(args.first());
    if (!output.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write ") + args.first());
    QTextStream out(&output);
    out << "// Made by quenmark_prerender from the SVG pictures; edit those, not this.\n"
        << "#include \"PrerenderedPictures.h\"\n\n"
        << "namespace quenmark::ui {\n\nnamespace {\n\n"
        << arrays << "\nconst PrerenderedPicture kPictures[] = {\n"
        << table << "};\n\n} // namespace\n\n"
        << "std::span<const PrerenderedPicture> prerenderedPictures() {\n"
        << "    return kPictures;\n}\n\n} // namespace quenmark::ui\n";
    // Text still buffered in the stream must reach the file before it is committed.
    out.flush();
    if (!output.commit())
        return fail(QStringLiteral("cannot write ") + args.first());
    return 0;
}
