// lumo_picture_generator: renders every picture of the game into a folder with a Qt resource
// file listing them, and on request a contact sheet of them all.
//
//   lumo_picture_generator --deck Атласные.svgz --art resources/art --fonts DIR
//                          [--out DIR] [--contact-sheet FILE.png]

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

#include "resources/generator/generator.h"

namespace {

using lumo::gen::GeneratorError;

// Writes through QSaveFile, which fills a temporary file and puts it in place of the target at
// commit. A failed open, a short write or a failed commit all throw, and the file that was at the
// path before stays as it was.
void Save(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw GeneratorError("cannot write " + path.toStdString());
}

// Encodes the PNG in memory first, so an encoding failure is reported before anything at the path
// is touched. The bytes then go through the overload above.
void Save(const QImage& image, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw GeneratorError("cannot encode " + path.toStdString());
    Save(png, path);
}

// Builds the resource list alongside the files it names, one prefix at a time. The names go into
// the XML unescaped, so they must hold no markup characters, and paths in the list are relative to
// the folder it is saved in.
void WriteAll(const std::vector<lumo::gen::Picture>& pictures,
              const std::vector<lumo::gen::DeckCardFile>& deckCards,
              const std::vector<lumo::gen::IconImage>& icons, const QString& folder) {
    // Makes the output folder along with its deck subfolder, and succeeds if both already exist.
    if (!QDir().mkpath(folder + "/deck"))
        throw GeneratorError("cannot create " + folder.toStdString() + "/deck");
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/pictures\">\n");
    for (const auto& picture : pictures) {
        for (const QString& file : {picture.name + ".png", picture.name + "@2x.png"})
            qrc += "    <file>" + file + "</file>\n";
        Save(picture.normal, folder + '/' + picture.name + ".png");
        Save(picture.doubled, folder + '/' + picture.name + "@2x.png");
    }
    qrc += "  </qresource>\n  <qresource prefix=\"/masters\">\n";
    for (const auto& picture : pictures) {
        // Card pictures and ICON come with a null master, so they get no entry here.
        if (picture.master.isNull()) continue;
        const QString file = picture.name + "@8x.png";
        qrc += "    <file alias=\"" + picture.name + ".png\">" + file + "</file>\n";
        Save(picture.master, folder + '/' + file);
    }
    qrc += "  </qresource>\n  <qresource prefix=\"/deck\">\n";
    for (const auto& card : deckCards) {
        // Without the alias the subfolder would show up in the resource path, as
        // /deck/deck/spade_jack instead of /deck/spade_jack.
        qrc += "    <file alias=\"" + card.element + "\">deck/" + card.element + "</file>\n";
        Save(card.bytes, folder + "/deck/" + card.element);
    }
    qrc += "  </qresource>\n  <qresource prefix=\"/icons\">\n";
    for (const auto& icon : icons) {
        const QString file = QStringLiteral("lumo_%1.png").arg(icon.size);
        qrc += "    <file>" + file + "</file>\n";
        Save(icon.image, folder + '/' + file);
    }
    qrc += "  </qresource>\n</RCC>\n";

    // Written last: the build takes a fresh resource file as the sign that every picture is there.
    Save(qrc.toUtf8(), folder + "/pictures.qrc");
}

// A build runs without a login session; Qt's note that it has no runtime folder is noise there.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    if (type == QtFatalMsg) std::abort();
}

int Usage() {
    std::fputs(
        "usage: lumo_picture_generator --deck FILE --art DIR --fonts DIR [--out DIR]"
        " [--contact-sheet FILE]\n",
        stderr);
    // Differs from EXIT_FAILURE, so a caller can tell a wrong command line from a failed run.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The pictures are drawn off screen; no display is needed, nor wanted in a build.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietHandler);
    // The platform is chosen in this constructor, so the environment variable has to be set by
    // now; the handler is in place too, to catch messages from the start-up itself.
    QGuiApplication app(argc, argv);

    lumo::gen::Sources sources;
    QString out;
    QString sheet;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Options come in pairs. With "--deck FILE --out" the loop reaches index 3 of 4 arguments,
        // finds no value after it and stops with the usage text.
        if (i + 1 >= args.size()) return Usage();
        const QString& option = args[i];
        // Whatever follows an option is its value, even if it starts with dashes. A repeated
        // option keeps the last value.
        const QString& value = args[++i];
        if (option == "--deck")
            sources.deck = value;
        else if (option == "--art")
            sources.art = value;
        else if (option == "--fonts")
            sources.fonts = value;
        else if (option == "--out")
            out = value;
        else if (option == "--contact-sheet")
            sheet = value;
        else
            return Usage();
    }
    // All three sources are required, but either output alone will do.
    if (sources.deck.isEmpty() || sources.art.isEmpty() || sources.fonts.isEmpty() ||
        (out.isEmpty() && sheet.isEmpty()))
        return Usage();

    try {
        QElapsedTimer timer;
        timer.start();
        // Registering fonts needs the application object, and the lettered pictures need the
        // family names this returns.
        const lumo::gen::Fonts fonts = lumo::gen::LoadFonts(sources);
        QSvgRenderer deck;
        lumo::gen::LoadSvg(deck, sources.deck, "gnome-cards-data");
        std::vector<lumo::gen::Picture> pictures;
        std::vector<lumo::gen::DeckCardFile> deckCards;
        lumo::gen::RenderCards(deck, sources, pictures, deckCards);
        lumo::gen::RenderSmallPictures(deck, sources, fonts, pictures);
        const std::vector<lumo::gen::IconImage> icons = lumo::gen::RenderIcons(sources);
        // Everything in the lists is rendered before the first write, so an error while drawing
        // them leaves the output folder untouched.
        if (!out.isEmpty()) WriteAll(pictures, deckCards, icons, out);
        if (!sheet.isEmpty()) Save(lumo::gen::ContactSheet(pictures, icons, fonts), sheet);
        // Counts names, not files: the sizes of one picture count once, and the icons and deck
        // files are left out.
        std::printf("lumo_picture_generator: %zu pictures in %lld ms\n", pictures.size(),
                    static_cast<long long>(timer.elapsed()));
    } catch (const GeneratorError& error) {
        std::fprintf(stderr, "lumo_picture_generator: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
