// fontconfig 2.14 loses a few hundred bytes while it parses its configuration, once per
// process. The leak checker is told to pass over that one, so that it keeps watching ours.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
