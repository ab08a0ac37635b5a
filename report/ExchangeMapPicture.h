#pragma once
// The exchange map as a picture: the exchange data drawn from byte 0 at the left to byte 1536 at
// the right, uplink bars in the upper lane and downlink bars in the lower one, each lane split
// into rows where bars overlap, the downlink bars that write the same bytes in the warning
// colour, a legend above and a byte axis below. The rule editor's map strip shows it on screen
// and the commissioning report draws it into the PDF, so both are the same picture.
#include "rules/ExchangeMap.h"

#include <QColor>
#include <QList>
#include <QRect>

class QFontMetrics;
class QPainter;

namespace cfr {

class ExchangeMapPicture {
  public:
    struct Bar {
        RuleSpan span;
        bool warn = false;
        int lane = 0; // row inside its kind's lane
        QRect rect;   // in the picture's coordinates, (0, 0) its top left corner
    };

    // The bars to draw; downlink rows in warnRows are drawn in the warning colour.
    void setSpans(const QList<RuleSpan>& uplink, const QList<RuleSpan>& downlink, const QList<int>& warnRows);
    // Places the bars for a picture width wide whose texts are measured with fm.
    void layout(int width, const QFontMetrics& fm);
    // Draws the picture with its top left corner at the painter's origin; texts in textColour.
    void paint(QPainter& p, const QFontMetrics& fm, const QColor& textColour) const;

    const QList<Bar>& bars() const { return m_bars; }
    // The height the picture needs for texts measured with fm.
    static int height(const QFontMetrics& fm);

    static QColor barColour(RuleKind kind);
    // Colour of the bars in conflict (and of the figures over a limit).
    static QColor warningColour();

  private:
    int plotLeft(const QFontMetrics& fm) const;
    int plotRight(const QFontMetrics& fm) const;
    int xOf(int byte, const QFontMetrics& fm) const;
    QRect laneRect(RuleKind kind, const QFontMetrics& fm) const;

    QList<Bar> m_bars;
    int m_lanes[2] = {1, 1}; // rows needed by the uplink and the downlink bars
    int m_width = 600;
};

} // namespace cfr
