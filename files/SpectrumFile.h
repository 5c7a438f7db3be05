#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "control/FrameStages.h"
#include "control/Messages.h"

namespace tonalux {

// The export text: one line per bin, its frequency in hertz and its
// magnitude, both rounded to whole numbers, separated by a tab and ended by
// CR LF.
std::string SpectrumText(int sampleRate, int n, const double* magnitude);

// Writes the export to one file, replacing it whole each time. A write that
// fails is told to the user the first time it fails for a given reason and
// is otherwise dropped: the analysis goes on.
class SpectrumFile : public SpectrumWriter {
public:
    SpectrumFile(std::filesystem::path file, Messages& messages);

    void WriteSpectrum(int sampleRate, int n, const double* magnitude) override;

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    Messages& messages_;
    std::set<int> told_; // error codes the user has already been shown
};

} // namespace tonalux
