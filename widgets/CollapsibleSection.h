#pragma once
// A collapsible section: a 24 px header with the caption and a chevron at the right, and a body
// that holds the section's rows. A click on the header collapses or expands the body; the
// section then takes the header's height or its full height and announces the change, so that
// the window holding a stack of sections can close the gap.
#include <QWidget>

namespace cfr {

class CollapsibleSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int HeaderHeight = 24;

    explicit CollapsibleSection(QWidget* parent = nullptr);
    // The widget the section's rows are placed on (below the header).
    QWidget* body() const { return m_body; }
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // Height when expanded, header included.
    void setFullHeight(int h);
    int fullHeight() const { return m_fullHeight; }
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

signals:
    void heightChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyHeight();
    QWidget* m_body;
    QString m_caption;
    int m_fullHeight = HeaderHeight;
    bool m_collapsed = false;
    bool m_hover = false; // pointer over the chevron
};

} // namespace cfr
