// A C++ program that does nothing, built and linked as molvenda is (the same compiler,
// flags and runtime): the floor under the start of any program, for start_ratio.sh.
int main() {}
