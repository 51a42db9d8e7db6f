// Linked with one core library whole and only the libraries it may use: the build fails when the
// library calls into one it must not know.
int main() {
    return 0;
}
