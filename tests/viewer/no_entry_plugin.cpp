// A shared library without PlugInMain: the viewer must refuse it and say why.
extern "C" __attribute__((visibility("default"))) int falbrixNotAPlugin() {
    return 1;
}
