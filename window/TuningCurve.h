#pragma once

#include <QWidget>

namespace tonalux {

class PianoMode;
struct Tuning;

// "Courbe d'accord": each key's target against equal temperament, in cents,
// from the lowest LA to the top DO, as a line; the keys measured so far as
// dots on it. A small window of its own, drawn from the tuning and the
// profile as they stand whenever it is repainted.
class TuningCurve : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 300;

    TuningCurve(QWidget* parent, const Tuning& tuning, const PianoMode& piano);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Tuning& tuning_;
    const PianoMode& piano_;
};

} // namespace tonalux
