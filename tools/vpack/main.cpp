// vpack command line: build, unpack and info.
int main() { return 0; }
