// vrun: runs a game file, or the game data appended to this executable.
int main() { return 0; }
