#pragma once

#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace tonalux {

// Styles draw and hit-test a vertical bar with its low end at the top. The
// panel's bars show their highest value at the top (inverted appearance), so
// the arrow and page areas must act the other way round: the up arrow and the
// page above the slider raise the value. Keys and the wheel already follow
// the inverted appearance once the controls are not inverted.
class UpwardBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& pos,
                                     const QWidget* widget) const override
    {
        const SubControl hit = QProxyStyle::hitTestComplexControl(control, option, pos, widget);
        return control == CC_ScrollBar ? Mirrored(hit) : hit;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control != CC_ScrollBar)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Show the pressed arrow where the user pressed it.
        QStyleOptionSlider mirrored = *qstyleoption_cast<const QStyleOptionSlider*>(option);
        QStyle::SubControls active = QStyle::SC_None;
        for (SubControl sc : {SC_ScrollBarAddLine, SC_ScrollBarSubLine, SC_ScrollBarAddPage, SC_ScrollBarSubPage,
                              SC_ScrollBarSlider, SC_ScrollBarFirst, SC_ScrollBarLast, SC_ScrollBarGroove})
            if (mirrored.activeSubControls & sc)
                active |= Mirrored(sc);
        mirrored.activeSubControls = active;
        QProxyStyle::drawComplexControl(control, &mirrored, painter, widget);
    }

private:
    static SubControl Mirrored(SubControl sc)
    {
        switch (sc) {
        case SC_ScrollBarAddLine:
            return SC_ScrollBarSubLine;
        case SC_ScrollBarSubLine:
            return SC_ScrollBarAddLine;
        case SC_ScrollBarAddPage:
            return SC_ScrollBarSubPage;
        case SC_ScrollBarSubPage:
            return SC_ScrollBarAddPage;
        default:
            return sc;
        }
    }
};

} // namespace tonalux
