// Layer settings.
namespace qm {
}
