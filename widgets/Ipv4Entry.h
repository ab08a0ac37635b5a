#pragma once
// A four-box IPv4 entry: four line edits side by side with a "." between each two. A "." typed
// in a box moves the focus to the next box (after the fourth, to the first box of the entry
// chained with setNext(), if any), provided that box can take the focus; the "." itself is
// always discarded. Every other key passes unchanged: the boxes take any text, and reading
// them as numbers is the caller's business.
//
// The boxes are named after a prefix (prefix "E_IP" names them E_IP1 to E_IP4). Their size and
// pitch and the place of the dots are properties, so that a Designer form can state them.
#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace cfr {

class Ipv4Entry : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString boxPrefix READ boxPrefix WRITE setBoxPrefix)
    Q_PROPERTY(int boxWidth READ boxWidth WRITE setBoxWidth)
    Q_PROPERTY(int boxStep READ boxStep WRITE setBoxStep)
    Q_PROPERTY(QPoint dotPos READ dotPos WRITE setDotPos)
    Q_PROPERTY(bool boldDots READ boldDots WRITE setBoldDots)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit Ipv4Entry(QWidget* parent = nullptr);

    // Box i (0 to 3), left to right.
    QLineEdit* box(int i) const { return m_boxes[i]; }

    QString boxPrefix() const { return m_prefix; }
    void setBoxPrefix(const QString& prefix);
    // Each box is boxWidth wide and as high as the entry; box i starts at i * boxStep.
    int boxWidth() const { return m_boxWidth; }
    void setBoxWidth(int w);
    int boxStep() const { return m_boxStep; }
    void setBoxStep(int step);
    // Where each dot stands, from the top left corner of the box before it.
    QPoint dotPos() const { return m_dotPos; }
    void setDotPos(const QPoint& p);
    bool boldDots() const { return m_boldDots; }
    void setBoldDots(bool bold);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment a);

    // The four box texts joined with "." as typed.
    QString text() const;
    // Puts the parts of text between dots into the boxes (missing parts: empty boxes).
    void setText(const QString& text);
    QStringList texts() const;
    void setTexts(const QStringList& texts);

    // The entry whose first box a "." in the fourth box moves to; none by default.
    void setNext(Ipv4Entry* next) { m_next = next; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void placeBoxes();
    QLineEdit* m_boxes[4];
    QLabel* m_dots[3];
    Ipv4Entry* m_next = nullptr;
    QString m_prefix;
    int m_boxWidth = 44;
    int m_boxStep = 56;
    QPoint m_dotPos{47, 2};
    bool m_boldDots = false;
};

} // namespace cfr
