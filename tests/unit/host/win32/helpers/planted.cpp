// A DLL that the installer must never load from its own folder.
extern "C" __declspec(dllexport) int SfxPlanted() { return 1; }
