// Layer stealth.
namespace qm {
}
