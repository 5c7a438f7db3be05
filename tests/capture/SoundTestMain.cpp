// The main of the programs of sound tests: a Qt core application for the
// captures' queued calls, and what the sanitizers must know of the audio
// libraries.
#include <QCoreApplication>
#include <cstdio>
#include <gtest/gtest.h>

// Under AddressSanitizer: library constructors that run while ALSA loads a PCM
// plugin allocate memory that only the library's own static data points to;
// Pa_Terminate has ALSA unload the plugin, so the memory looks leaked. Full
// malloc stacks let the suppression name that loading and nothing else. An
// abort inside an audio library prints where it came from.
extern "C" __attribute__((used)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0:handle_abort=1";
}

extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:snd_dlopen\n";
}

int main(int argc, char** argv)
{
    // A program that dies of a signal keeps the lines it printed up to then:
    // ctest reads them through a pipe, where they would wait in a buffer.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
