// Layer texttools.
namespace qm {
}
