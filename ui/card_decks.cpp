/*
 * Finds SVG card decks on disk, keeps those that hold and visibly draw every card, and paints
 * single cards from them. FindDecks walks the folders and puts each candidate through ReadDeck,
 * which checks the element names in the text, and then through DrawsEveryFace, which paints all
 * the cards with a DeckPainter. ReadSvgText serves both paths, so size limits and unpacking are
 * the same for searching and painting. DeckPainter::Open has to succeed before Paint gives
 * anything but a transparent picture. The logging filter is shared by the whole process and is
 * installed once.
 */
#include "ui/card_decks.h"

#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPainter>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <mutex>

#include "model/cards.h"
#include "resources/card_painting.h"

namespace lumo {

namespace {

// Unpacks gzip data chunk by chunk, and succeeds only if inflate reports the end of the stream.
// Cut-off input makes inflate return an error once it can get no further, so half a drawing is
// never handed on.
std::optional<QByteArray> Gunzip(const QByteArray& packed) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    QByteArray text;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    // The cast loses nothing, as ReadSvgText passes at most kMaxDeckSize bytes.
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        text.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        // Checked after each chunk, so a small file that unpacks to something huge is stopped at
        // most 64 KB past the limit. The error status both ends the loop and makes the result
        // empty, even if this was the last chunk.
        if (text.size() > kMaxDeckSize) status = Z_MEM_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return text;
}

// The ids of the drawing's elements; nothing when the text is not well-formed XML.
std::optional<QSet<QString>> ElementIds(const QByteArray& text) {
    QSet<QString> ids;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringView id = reader.attributes().value(QStringLiteral("id"));
        if (!id.isEmpty()) ids.insert(id.toString());
    }
    // The reader also counts as at its end after an error, so a broken file leaves the loop with
    // only some of its ids; they are dropped here.
    if (reader.hasError()) return std::nullopt;
    return ids;
}

// Returns the first naming under which no card is missing. A deck with both sets of names counts
// as SuitFirst, the same order of trial as in DeckPainter::Open.
std::optional<DeckNaming> NamingOf(const QSet<QString>& ids) {
    for (DeckNaming naming : {DeckNaming::SuitFirst, DeckNaming::ValueFirst}) {
        bool whole = true;
        for (int id = 1; id <= kCardCount && whole; ++id)
            whole = ids.contains(DeckElement(naming, id));
        if (whole) return naming;
    }
    return std::nullopt;
}

// "anglo_modern_4_color" reads "Anglo modern 4 color".
QString NameOfFile(const QString& path) {
    QString name = QFileInfo(path).completeBaseName();
    // completeBaseName drops only the last suffix: "deck.svg.gz" arrives here as "deck.svg" and
    // leaves as "deck".
    if (name.endsWith(QStringLiteral(".svg"))) name.chop(4);
    name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

// A KDE deck's index.desktop: its SVG file and its name, the Russian one where there is one.
std::optional<std::pair<QString, QString>> ReadKdeIndex(const QString& folder) {
    QFile index(QDir(folder).filePath(QStringLiteral("index.desktop")));
    if (index.size() > 256 * 1024 || !index.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QString svg, name, russian;
    for (const QByteArray& raw : index.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Only the first equals sign divides the line, so a value may hold more of them. Lines
        // without one, such as section headings, are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("SVG")) svg = value;
        if (key == QLatin1String("Name")) name = value;
        if (key == QLatin1String("Name[ru]")) russian = value;
    }
    // The SVG must be named as a file directly in the deck's folder: "SVG=../other.svg" makes the
    // whole index count as unreadable.
    if (svg.isEmpty() || svg.contains(QLatin1Char('/'))) return std::nullopt;
    if (!russian.isEmpty()) name = russian;
    if (name.isEmpty()) name = NameOfFile(svg);
    return std::pair{QDir(folder).filePath(svg), name};
}

// An element's attributes in the order written: name and value.
using Attributes = std::vector<std::pair<QString, QString>>;

// Works on the raw text of a tag, so entities such as &amp; stay as written and TagOf can put them
// back unchanged. A value in double quotes lands in group 2, one in single quotes in group 3;
// hasCaptured keeps an empty "" apart from a group that took no part.
Attributes AttributesOf(const QString& tag) {
    static const QRegularExpression kAttribute(
        QStringLiteral(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
    Attributes attributes;
    for (auto it = kAttribute.globalMatch(tag); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        attributes.emplace_back(m.captured(1), m.hasCaptured(2) ? m.captured(2) : m.captured(3));
    }
    return attributes;
}

// A missing attribute and an empty one both give an empty string, which callers treat alike.
QString ValueOf(const Attributes& attributes, const QString& name) {
    for (const auto& [key, value] : attributes)
        if (key == name) return value;
    return {};
}

// Values are always written in double quotes, so a double quote inside a formerly single-quoted
// value becomes &quot;. Key and value go into one arg() call, so a "%1" inside a value is not
// taken for a placeholder.
QString TagOf(const QString& name, const Attributes& attributes, bool empty) {
    QString tag = QLatin1Char('<') + name;
    for (const auto& [key, value] : attributes)
        tag += QStringLiteral(" %1=\"%2\"").arg(key, QString(value).replace('"', "&quot;"));
    return tag + (empty ? QStringLiteral("/>") : QStringLiteral(">"));
}

// How a symbol's own coordinates map into the box a <use> gives it: its viewBox and how it keeps
// its proportions there.
struct SymbolView {
    // Stays empty when the symbol has no viewBox of four numbers; SymbolTransform then only moves
    // it.
    QRectF viewBox;
    QString aspect;
};

// Text that is no number once "px" is removed gives 0, and so does a missing attribute: "12px" is
// 12, "" is 0.
double Number(const QString& text) {
    return text.trimmed().remove(QStringLiteral("px")).toDouble();
}

// The transform a <use> of the symbol adds to its own: to the box it places, then from the box
// into the symbol's viewBox.
QString SymbolTransform(const SymbolView& symbol, double x, double y, double width, double height) {
    const QRectF& box = symbol.viewBox;
    // Without a viewBox or a size there is nothing to scale by, and this also keeps the divisions
    // below away from zero.
    if (box.isEmpty() || width <= 0 || height <= 0)
        return QStringLiteral("translate(%1 %2)").arg(x).arg(y);
    double sx = width / box.width(), sy = height / box.height();
    double dx = 0, dy = 0;
    const QString aspect = symbol.aspect.simplified();
    if (!aspect.startsWith(QStringLiteral("none"))) {
        // "slice" takes the larger scale, so the symbol covers the box; otherwise the smaller one
        // makes it fit inside.
        const double s =
            aspect.contains(QStringLiteral("slice")) ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
        // What the box has left over is shared out by the alignment, half on each side unless Min
        // or Max is named. A viewBox of "10 20 100 200" in a 50 by 50 box at (10, 0) has scales
        // 0.5 and 0.25, so s is 0.25, spareX is 25 and dx is 12.5. The result is "translate(22.5
        // 0) scale(0.25 0.25) translate(-10 -20)".
        const double spareX = width - box.width() * s, spareY = height - box.height() * s;
        dx = aspect.contains(QStringLiteral("xMin"))   ? 0
             : aspect.contains(QStringLiteral("xMax")) ? spareX
                                                       : spareX / 2;
        dy = aspect.contains(QStringLiteral("YMin"))   ? 0
             : aspect.contains(QStringLiteral("YMax")) ? spareY
                                                       : spareY / 2;
    }
    // SVG applies the rightmost step first: the viewBox's corner goes to the origin, is scaled
    // there, and then moves to its place.
    return QStringLiteral("translate(%1 %2) scale(%3 %4) translate(%5 %6)")
        .arg(x + dx)
        .arg(y + dy)
        .arg(sx)
        .arg(sy)
        .arg(-box.x())
        .arg(-box.y());
}

// Qt's SVG renderer before 6.7 knows no <symbol>: every <use> of one is "undefined" and a deck
// drawn from symbols shows blank cards. Each symbol becomes a group kept among the definitions,
// and each <use> of one takes the symbol's own view into its transform, which draws the same.
QByteArray WithSymbolsAsGroups(const QByteArray& svg) {
    if (!svg.contains("<symbol")) return svg;
    QString text = QString::fromUtf8(svg);
    // The lazy first group leaves a closing slash to the second, which is how a self-closing tag
    // is told from an opening one.
    static const QRegularExpression kSymbol(QStringLiteral(R"re(<symbol\b([^>]*?)(/?)>)re"));
    std::map<QString, SymbolView> symbols;
    QString out;
    qsizetype from = 0;
    for (auto it = kSymbol.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        Attributes attributes = AttributesOf(m.captured(1));
        SymbolView view;
        const QStringList box = ValueOf(attributes, QStringLiteral("viewBox"))
                                    .split(QRegularExpression("[\\s,]+"), Qt::SkipEmptyParts);
        if (box.size() == 4)
            view.viewBox = QRectF(Number(box[0]), Number(box[1]), Number(box[2]), Number(box[3]));
        view.aspect = ValueOf(attributes, QStringLiteral("preserveAspectRatio"));
        symbols[ValueOf(attributes, QStringLiteral("id"))] = view;
        // The view has moved into the map and means nothing on a group; the remaining attributes,
        // the id above all, stay so that links still find it.
        std::erase_if(attributes, [](const auto& a) {
            return a.first == QLatin1String("viewBox") ||
                   a.first == QLatin1String("preserveAspectRatio");
        });
        const bool empty = !m.captured(2).isEmpty();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        // The definitions keep the group from being drawn where it stands, as a symbol would not
        // be either. A self-closing symbol has no end tag for the replacement below to find, so
        // its <defs> is closed at once.
        out += QStringLiteral("<defs>") + TagOf(QStringLiteral("g"), attributes, empty) +
               (empty ? QStringLiteral("</defs>") : QString());
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    out.replace(QStringLiteral("</symbol>"), QStringLiteral("</g></defs>"));

    // A second pass over the finished text, because a <use> may stand before the symbol it names.
    static const QRegularExpression kUse(QStringLiteral(R"re(<use\b([^>]*?)(/?)>)re"));
    QString result;
    from = 0;
    for (auto it = kUse.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        Attributes attributes = AttributesOf(m.captured(1));
        QString link = ValueOf(attributes, QStringLiteral("xlink:href"));
        if (link.isEmpty()) link = ValueOf(attributes, QStringLiteral("href"));
        const auto symbol = symbols.find(link.mid(1));
        // Links to anything but a collected symbol stay as they are: `from` does not move, so the
        // tag is copied along with the text before the next rewritten one.
        if (!link.startsWith(QLatin1Char('#')) || symbol == symbols.end()) continue;
        const QString own = ValueOf(attributes, QStringLiteral("transform"));
        const QString placed =
            SymbolTransform(symbol->second, Number(ValueOf(attributes, QStringLiteral("x"))),
                            Number(ValueOf(attributes, QStringLiteral("y"))),
                            Number(ValueOf(attributes, QStringLiteral("width"))),
                            Number(ValueOf(attributes, QStringLiteral("height"))));
        // These values are now part of the transform; left in place, x and y would shift the card
        // a second time.
        std::erase_if(attributes, [](const auto& a) {
            return a.first == QLatin1String("x") || a.first == QLatin1String("y") ||
                   a.first == QLatin1String("width") || a.first == QLatin1String("height") ||
                   a.first == QLatin1String("transform");
        });
        // The element's own transform comes first, since the placement happens inside it:
        // "rotate(90)" with x="5" on a symbol without a viewBox gives "rotate(90) translate(5 0)".
        attributes.emplace_back(QStringLiteral("transform"),
                                own.isEmpty() ? placed : own + QLatin1Char(' ') + placed);
        result += QStringView(out).mid(from, m.capturedStart() - from);
        result += TagOf(QStringLiteral("use"), attributes, !m.captured(2).isEmpty());
        from = m.capturedEnd();
    }
    result += QStringView(out).mid(from);
    return result.toUtf8();
}

// Whether a face shows more than one colour in its middle, as pips, letters and pictures do. A
// deck that leans on what Qt's SVG renderer does not draw (clip paths, masks) shows its cards as
// plain plates, and is not offered.
bool ShowsMoreThanItsGround(const QImage& face) {
    // Leaving out a fifth at each edge keeps a plate's outline and rounded corners from counting
    // as a drawing. A 48 by 64 face is searched over columns 9 to 36 and rows 12 to 49.
    const QRect middle(face.width() / 5, face.height() / 5, face.width() * 3 / 5,
                       face.height() * 3 / 5);
    const QRgb ground = face.pixel(middle.center());
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            if (face.pixel(x, y) != ground) return true;
    return false;
}

// Paints every card small, which is enough to tell a drawing from a plate. A card whose element
// has empty bounds comes back wholly transparent from Paint, so it fails here as a single colour.
bool DrawsEveryFace(const QString& path) {
    DeckPainter painter;
    if (!painter.Open(path)) return false;
    for (int id = 1; id <= kCardCount; ++id)
        if (!ShowsMoreThanItsGround(painter.Paint(id, QSize(48, 64)))) return false;
    return true;
}

// Only picks candidates by name; whether a file is packed is decided by its first bytes in
// ReadSvgText.
bool IsSvgFile(const QString& file) {
    return file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
           file.endsWith(QStringLiteral(".svgz"), Qt::CaseInsensitive);
}

}  // namespace

QStringList DeckFolders() {
    QStringList folders;
    const QStringList roots =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& root : roots)
        for (const QString& under :
             {QStringLiteral("aisleriot/cards"), QStringLiteral("carddecks")})
            folders << QDir(root).filePath(under);
    // The folders are not checked for existence: one that is missing simply lists no files in
    // FindDecks.
    folders.removeDuplicates();
    return folders;
}

// NamingOf, DeckPainter::Open and Paint all build their names here, so a card found by the check
// is the one drawn later.
QString DeckElement(DeckNaming naming, int id) {
    const QString suit = DeckSuit(CardSuit(id));
    const QString value = DeckRank(CardValue(id));
    return naming == DeckNaming::SuitFirst ? suit + '_' + value : value + '_' + suit;
}

std::optional<QByteArray> ReadSvgText(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kMaxDeckSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than allowed is asked for, so a file that has grown since its size was checked
    // is still noticed.
    const QByteArray bytes = file.read(kMaxDeckSize + 1);
    if (bytes.size() > kMaxDeckSize) return std::nullopt;
    if (bytes.startsWith("\x1f\x8b")) return Gunzip(bytes);
    return bytes;
}

// Judges the text alone and draws nothing, so a deck accepted here can still show blank cards;
// FindDecks tests for that separately.
std::optional<CardDeck> ReadDeck(const QString& path, const QString& name) {
    const std::optional<QByteArray> text = ReadSvgText(path);
    if (!text) return std::nullopt;
    const std::optional<QSet<QString>> ids = ElementIds(*text);
    if (!ids) return std::nullopt;
    const std::optional<DeckNaming> naming = NamingOf(*ids);
    if (!naming) return std::nullopt;
    return CardDeck{name, path, *naming};
}

std::vector<CardDeck> FindDecks(const QStringList& folders, const std::atomic<bool>* stop) {
    std::vector<CardDeck> decks;
    QSet<QString> seen;
    auto take = [&](const QString& path, const QString& name) {
        // Once stop is set, the remaining candidates fall through here without being read, and the
        // decks found so far are still sorted and returned.
        if (stop != nullptr && *stop) return;
        // The canonical path follows links, so a deck reachable through two folders is judged
        // once, under the name met first. It is empty for a file that does not exist. The path is
        // noted before reading, so a rejected deck is not tried again either.
        const QString real = QFileInfo(path).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real)) return;
        seen.insert(real);
        std::optional<CardDeck> deck = ReadDeck(path, name);
        // The text check comes first because it is far cheaper than drawing every card.
        if (deck && DrawsEveryFace(path)) decks.push_back(*deck);
    };
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            if (!IsSvgFile(file) ||
                QFileInfo(file).completeBaseName().startsWith(kEmbeddedDeckName))
                continue;
            take(dir.filePath(file), NameOfFile(file));
        }
        // Subfolders count only as KDE decks, through their index; loose SVG files inside them are
        // not looked at.
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (const auto index = ReadKdeIndex(dir.filePath(sub)))
                take(index->first, index->second + QStringLiteral(" (KDE)"));
    }
    std::sort(decks.begin(), decks.end(), [](const CardDeck& a, const CardDeck& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return decks;
}

namespace {

QLoggingCategory::CategoryFilter outerFilter = nullptr;

void WithoutSvgWarnings(QLoggingCategory* category) {
    // The filter that was in place before runs first, so its settings for other categories stand
    // and only the SVG ones are overridden.
    if (outerFilter != nullptr) outerFilter(category);
    // Comparing six characters takes in the subcategories of "qt.svg" as well.
    if (qstrncmp(category->categoryName(), "qt.svg", 6) == 0) {
        category->setEnabled(QtWarningMsg, false);
        category->setEnabled(QtCriticalMsg, false);
    }
}

}  // namespace

// The installed decks are other projects' drawings: a link one of them leaves dangling, or an
// element Qt does not know, is no news to the player, and Qt's SVG reader would tell it on the
// terminal for every card. What it draws is judged by its faces (DrawsEveryFace).
void QuietenDeckWarnings() {
    static std::once_flag once;
    // A second installation would hand back WithoutSvgWarnings itself as the outer filter, and it
    // would then call itself without end.
    std::call_once(once, [] { outerFilter = QLoggingCategory::installFilter(WithoutSvgWarnings); });
}

DeckPainter::DeckPainter() {
    QuietenDeckWarnings();
}
// Defined here because the header only declares QSvgRenderer, and unique_ptr needs the full type
// to delete it.
DeckPainter::~DeckPainter() = default;

bool DeckPainter::Open(const QString& path) {
    // The old deck is let go before anything can fail, so a failed Open leaves the painter closed
    // rather than showing the previous deck. Path() gives the new path either way.
    renderer_.reset();
    path_ = path;
    const std::optional<QByteArray> text = ReadSvgText(path);
    if (!text) return false;
    auto renderer = std::make_unique<QSvgRenderer>(WithSymbolsAsGroups(*text));
    if (!renderer->isValid()) return false;
    bool found = false;
    // The naming is worked out again from what the renderer itself knows, so Open does not depend
    // on an earlier ReadDeck.
    for (DeckNaming naming : {DeckNaming::SuitFirst, DeckNaming::ValueFirst}) {
        bool whole = true;
        for (int id = 1; id <= kCardCount && whole; ++id)
            whole = renderer->elementExists(DeckElement(naming, id));
        if (whole) {
            naming_ = naming;
            found = true;
            break;
        }
    }
    if (!found) return false;
    renderer_ = std::move(renderer);
    return true;
}

QImage DeckPainter::Paint(int id, QSize pixels) {
    // At least one pixel each way, as QPainter cannot draw on an empty image.
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!renderer_) return image;
    const QString element = DeckElement(naming_, id);
    // boundsOnElement leaves out the transforms of the parent elements; mapping through
    // transformForElement gives the card's true proportions in the drawing.
    const QRectF bounds =
        renderer_->transformForElement(element).mapRect(renderer_->boundsOnElement(element));
    if (bounds.isEmpty()) return image;
    // The card keeps its own proportions, as high as the game's cards and centred on them.
    const QRectF body = CardBody(image.size());
    double height = body.height();
    double width = height * bounds.width() / bounds.height();
    // A deck with wider cards is fitted to the width instead. With an image 100 wide, a body 150
    // high and bounds of 80 by 100, the width would be 120, so it becomes 100 and the height 125.
    if (width > image.width()) {
        width = image.width();
        height = width * bounds.height() / bounds.width();
    }
    const QRectF place(body.center().x() - width / 2, body.center().y() - height / 2, width,
                       height);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer_->render(&painter, element, place);
    return image;
}

}  // namespace lumo
