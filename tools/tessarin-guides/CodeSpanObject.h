#pragma once
// A code span of a guide (a command such as `tessarin --set-delete-password`) laid out as one
// unit that no line breaks. The text layout breaks lines after a hyphen and at a space; a
// command split there reads back wrong, since a reader of the PDF (pdftotext, a viewer's copy)
// takes a hyphen at a line's end for a word broken there and drops it. The span is drawn in its
// own font and colour, as text, so that it reads back as typed.
#include <QObject>
#include <QTextCharFormat>
#include <QTextObjectInterface>

class QTextDocument;

namespace tessarin::guides {

class CodeSpanObject final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // Lays the document's code spans out through one handler, owned by the document. Qt's
    // print() takes the handlers to the copy of the document it lays out on the printer.
    static void install(QTextDocument& document);

    // The format of the one object character that stands for `text`, set in `spanFormat`.
    static QTextCharFormat formatFor(const QString& text, const QTextCharFormat& spanFormat);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    using QObject::QObject;
};

} // namespace tessarin::guides
