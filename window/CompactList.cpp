/*
 * Narrows a combo box's arrow by answering two geometry questions itself. MakeCompact gives one
 * list its own style; only the arrow and text rectangles are computed here, and the rest goes to
 * the proxied style.
 */
#include "window/CompactList.h"

#include <QComboBox>
#include <QProxyStyle>
#include <QStyleOptionComplex>

namespace tonalux {
namespace {

class CompactListStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField))
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect box = option->rect;
        // A box 100 wide and 20 high at (0, 0) gives an arrow over x 87 to 99 and text over x 2 to
        // 84.
        const QRect part = sub == SC_ComboBoxArrow
                               ? QRect(box.right() - kArrow + 1, box.top(), kArrow, box.height())
                               : QRect(box.left() + kMargin, box.top() + kMargin,
                                       box.width() - kArrow - 2 * kMargin, box.height() - 2 * kMargin);
        // Mirrors the part within the box for right-to-left layouts.
        return visualRect(option->direction, box, part);
    }

private:
    static constexpr int kArrow = 13;
    static constexpr int kMargin = 2;
};

} // namespace

void MakeCompact(QComboBox* list)
{
    auto* style = new CompactListStyle;
    // setStyle does not take ownership, so the list is made the parent and deletes the style with
    // itself.
    style->setParent(list);
    list->setStyle(style);
}

} // namespace tonalux
