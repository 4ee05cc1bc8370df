// Everything the stub check must refuse: a console program, no manifest,
// and a static import of a DLL that is not one of Windows' known DLLs
// (version.dll, a name often planted in download folders).
extern "C" __declspec(dllimport) unsigned long __stdcall GetFileVersionInfoSizeA(const char* file, unsigned long* handle);

int main(int argc, char** argv) { return argc > 9 ? static_cast<int>(GetFileVersionInfoSizeA(argv[0], nullptr)) : 0; }
