#include "ui/failuredialog.h"

#include "forms/message.h"

#include <QAbstractTextDocumentLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace quelvara::ui {

namespace {

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Where a line that starts at `start` and has room up to `fits` ends: after the blanks at or
// before `fits`, or, for a word longer than the line, where it no longer fits. Blanks at the end
// of a line stay on it, out of sight.
int lineEnd(const QString& text, int start, int fits) {
    if (fits >= text.size() || blank(text[fits - 1]))
        return fits;
    int cut = fits;
    if (blank(text[fits])) {
        while (cut < text.size() && blank(text[cut]))
            ++cut;
        return cut;
    }
    while (cut > start && !blank(text[cut - 1]))
        --cut;
    return cut > start ? cut : fits;
}

// The line made to hold exactly the `length` characters from its start: the system lays out by
// glyphs, and a ligature or a character of two code units is one glyph.
void holdExactly(QTextLine& line, int length, qreal width) {
    int columns = length;
    line.setNumColumns(columns, width);
    while (line.textLength() < length && columns < 4 * length)
        line.setNumColumns(++columns, width);
    while (line.textLength() > length && columns > 1)
        line.setNumColumns(--columns, width);
}

// Lays the message out with a rule of its own, the Windows program's: lines break at blanks, and
// a word longer than a line where it no longer fits; never right after a "-" or a "/" of a path,
// which would read as the end of a name. The text itself stays as written, for the player who
// copies it and for a screen reader. Each paragraph's first line starts at its indent.
class BlankBreaks final : public QAbstractTextDocumentLayout {
public:
    explicit BlankBreaks(QTextDocument* document) : QAbstractTextDocumentLayout(document) {}

    void draw(QPainter* painter, const PaintContext& context) override {
        painter->save();
        painter->setPen(context.palette.color(QPalette::Text));
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (context.clip.isValid() && !blockBoundingRect(block).intersects(context.clip))
                continue;
            const int from = block.position();
            const int to = from + block.length();
            QList<QTextLayout::FormatRange> selected;
            for (const Selection& s : context.selections) {
                const int start = std::max(s.cursor.selectionStart(), from) - from;
                const int end = std::min(s.cursor.selectionEnd(), to) - from;
                if (start < end)
                    selected.append({start, end - start, s.format});
            }
            QTextLayout* layout = block.layout();
            layout->draw(painter, QPointF(), selected, context.clip);
            if (context.cursorPosition >= from && context.cursorPosition < to)
                layout->drawCursor(painter, QPointF(), context.cursorPosition - from,
                                   std::max(1, property("cursorWidth").toInt()));
        }
        painter->restore();
    }

    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QPointF at = point - layout->position();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const bool last = !block.next().isValid() && i + 1 == layout->lineCount();
                if (at.y() >= line.y() + line.height() && !last)
                    continue;
                if (accuracy == Qt::ExactHit &&
                    (!line.naturalTextRect().contains(at) || at.y() < line.y()))
                    return -1;
                return block.position() + line.xToCursor(at.x());
            }
        }
        return -1;
    }

    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return size_; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {QPointF(), size_}; }
    QRectF blockBoundingRect(const QTextBlock& block) const override {
        const QTextLayout* layout = block.layout();
        return {layout->position(), QSizeF(size_.width(), layout->boundingRect().height())};
    }

protected:
    void documentChanged(int, int, int) override {
        const QTextDocument* doc = document();
        const qreal margin = doc->documentMargin();
        const qreal page = doc->pageSize().width();
        const qreal right = page > 0 ? page - margin : 1e9;
        qreal y = margin;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            QTextOption option = doc->defaultTextOption();
            option.setWrapMode(QTextOption::WrapAnywhere);
            // The message is written left to right, whatever a name or a reason starts with.
            option.setTextDirection(Qt::LeftToRight);
            layout->setTextOption(option);
            const QTextBlockFormat format = block.blockFormat();
            const QString text = block.text();
            qreal height = 0;
            layout->beginLayout();
            for (int start = 0;;) {
                QTextLine line = layout->createLine();
                if (!line.isValid())
                    break;
                const qreal x =
                    margin + format.leftMargin() + (start == 0 ? format.textIndent() : 0);
                const qreal width = std::max<qreal>(1, right - x);
                line.setLineWidth(width);
                const int fits = start + line.textLength();
                if (const int end = lineEnd(text, start, fits); end != fits)
                    holdExactly(line, end - start, width);
                line.setPosition(QPointF(x, height));
                height += line.height();
                start += line.textLength();
            }
            layout->endLayout();
            layout->setPosition(QPointF(0, y));
            y += height;
        }
        size_ = QSizeF(page > 0 ? page : right, y + margin);
        emit documentSizeChanged(size_);
        emit update();
    }

private:
    QSizeF size_;
};

// Each cause leads in bold; its advice and its lines follow in the plain face, each line
// wrapping under its own indent. A blank line between causes.
void write(QTextEdit& text, const forms::texts::Message& message) {
    QTextDocument& document = *text.document();
    document.setDocumentLayout(new BlankBreaks(&document));
    document.clear();
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const qreal indent =
        QFontMetricsF(text.font()).horizontalAdvance(fromUtf8(forms::texts::indent));
    QTextBlockFormat flush;
    QTextBlockFormat hanging;
    hanging.setLeftMargin(indent);
    hanging.setTextIndent(-indent);
    QTextCursor cursor(&document);
    bool first = true;
    const auto paragraph = [&](const QTextBlockFormat& format, const std::string& words,
                               const QTextCharFormat& face) {
        if (!first)
            cursor.insertBlock(format, face);
        else
            cursor.setBlockFormat(format);
        first = false;
        cursor.insertText(fromUtf8(words), face);
    };
    for (const forms::texts::Paragraph& p : message.paragraphs) {
        if (!first)
            paragraph(flush, {}, plain);
        paragraph(flush, p.heading, bold);
        if (!p.advice.empty())
            paragraph(flush, p.advice, plain);
        for (const std::string& line : p.lines)
            paragraph(hanging, std::string(forms::texts::indent) + line, plain);
    }
}

// The message's own face where one is named; else the desktop's, which the player chose.
void useMessageFont(QWidget& dialog) {
    const forms::Font& stored = forms::message::font;
    if (stored.family.empty())
        return;
    QFont face(fromUtf8(stored.family));
    face.setPointSizeF(stored.points);
    face.setWeight(static_cast<QFont::Weight>(stored.weight));
    dialog.setFont(face);
}

} // namespace

FailureDialog::FailureDialog(const forms::texts::Message& message, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("failureDialog"));
    setWindowTitle(fromUtf8(message.title));
    setSizeGripEnabled(true);
    useMessageFont(*this);

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setAccessibleName(fromUtf8(forms::texts::warning));

    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("failures"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    write(*text_, message);
    text_->setAccessibleName(fromUtf8(forms::texts::whatWentWrong));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(text_, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);

    // A size that shows the whole text where the screen allows, and never more than the screen:
    // the text laid out at the width it will have gives the height it needs.
    const QRect room = (parent ? parent->screen() : screen())->availableGeometry();
    const QFontMetrics metrics(text_->font());
    const int frame =
        2 * text_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text_);
    const int textWidth = std::min(metrics.averageCharWidth() * forms::message::columns,
                                   room.width() * forms::message::widthShare / 100 - side - frame);
    text_->document()->setTextWidth(textWidth);
    const int laidOut =
        static_cast<int>(text_->document()->documentLayout()->documentSize().height());
    const int textHeight = std::min(laidOut + 2 * text_->frameWidth(),
                                    room.height() * forms::message::heightShare / 100);
    text_->setMinimumSize(metrics.averageCharWidth() * forms::message::leastColumns,
                          metrics.lineSpacing() * forms::message::leastLines + frame);
    ensurePolished();
    const QMargins margins = grid->contentsMargins();
    resize(std::min(room.width(), margins.left() + side + grid->horizontalSpacing() + textWidth +
                                      frame + margins.right()),
           std::min(room.height(), margins.top() + textHeight + grid->verticalSpacing() +
                                       buttons->sizeHint().height() + margins.bottom()));
    ok_->setFocus();
}

QString FailureDialog::plainText() const {
    return text_->toPlainText();
}

void FailureDialog::done(int result) {
    QDialog::done(result);
    if (QWidget* window = parentWidget() ? parentWidget()->window() : nullptr)
        window->activateWindow();
}

} // namespace quelvara::ui
