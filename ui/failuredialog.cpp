#include "ui/failuredialog.h"

#include "forms/texts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace quelvara::ui {

namespace {

// The text is as wide as this many average characters, where the screen has room; as high as
// its lines need, up to this share of the screen: the rest scrolls, and the dialog can be made
// larger.
constexpr int textColumns = 72;
constexpr double screenShare = 0.6;

QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A path breaks only where it no longer fits, never at its own "-" or "/", which would read as
// the end of a name: an invisible joiner after each keeps them with what follows. Copied text
// leaves the joiners out.
constexpr QChar joiner(0x2060);

QString unbroken(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('-') || c == QLatin1Char('/'))
            out += joiner;
    }
    return out;
}

class FailureText : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* data = new QMimeData;
        data->setText(textCursor().selection().toPlainText().remove(joiner));
        return data;
    }
};

// Each cause leads in bold; its advice and its files follow in the plain face, the files'
// lines wrapping under their own indent.
void emphasiseCauses(QTextEdit& text, const addons::Report& report) {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const qreal indent = QFontMetricsF(text.font()).horizontalAdvance(QStringLiteral("    "));
    QTextBlockFormat hanging;
    hanging.setLeftMargin(indent);
    hanging.setTextIndent(-indent);
    int line = 0;
    for (const addons::Trouble& trouble : report.troubles) {
        QTextCursor cursor(text.document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(bold);
        line += trouble.advice.empty() ? 1 : 2;
        const int files = trouble.withReasons ? static_cast<int>(trouble.files.size())
                                              : (trouble.files.empty() ? 0 : 1);
        for (const int end = line + files; line < end; ++line)
            QTextCursor(text.document()->findBlockByNumber(line)).mergeBlockFormat(hanging);
        ++line; // the blank line between causes
    }
}

// How many lines the text takes when wrapped at `width` pixels, with a line to spare for every
// few, as breaking at blanks leaves the ends of lines short.
int wrappedLines(const QString& text, const QFontMetrics& metrics, int width) {
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int pixels = metrics.horizontalAdvance(line);
        const int wrapped = static_cast<int>(std::ceil(pixels / double(std::max(1, width))));
        lines += std::max(1, wrapped + wrapped / 4);
    }
    return lines;
}

} // namespace

FailureDialog::FailureDialog(const addons::Report& report, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("failureDialog"));
    setWindowTitle(fromUtf8(report.title));
    setSizeGripEnabled(true);

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setAccessibleName(fromUtf8(std::string(forms::texts::warning)));

    const QString all = fromUtf8(addons::plainText(report)).trimmed();
    text_ = new FailureText(this);
    text_->setObjectName(QStringLiteral("failures"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    // Paths have no blanks to break at: they break anywhere rather than run out of sight.
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->setPlainText(unbroken(all));
    emphasiseCauses(*text_, report);
    text_->setAccessibleName(fromUtf8(std::string(forms::texts::whatWentWrong)));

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

    // A size that shows the whole text where the screen allows, and never more than the screen.
    const QRect room = (parent ? parent->screen() : screen())->availableGeometry();
    const QFontMetrics metrics(text_->font());
    const int frame = 2 * text_->frameWidth() +
                      2 * static_cast<int>(text_->document()->documentMargin()) +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text_);
    const int textWidth =
        std::min(metrics.averageCharWidth() * textColumns, room.width() * 3 / 4 - side);
    const int lines = wrappedLines(all, metrics, textWidth);
    const int textHeight = std::min(metrics.lineSpacing() * lines + frame + metrics.descent(),
                                    static_cast<int>(room.height() * screenShare));
    text_->setMinimumSize(metrics.averageCharWidth() * 20, metrics.lineSpacing() * 3 + frame);
    ensurePolished();
    const QMargins margins = grid->contentsMargins();
    resize(std::min(room.width(), margins.left() + side + grid->horizontalSpacing() + textWidth +
                                      frame + margins.right()),
           std::min(room.height(), margins.top() + textHeight + grid->verticalSpacing() +
                                       buttons->sizeHint().height() + margins.bottom()));
    ok_->setFocus();
}

QString FailureDialog::plainText() const {
    return text_->toPlainText().remove(joiner);
}

void FailureDialog::done(int result) {
    QDialog::done(result);
    if (QWidget* window = parentWidget() ? parentWidget()->window() : nullptr)
        window->activateWindow();
}

} // namespace quelvara::ui
