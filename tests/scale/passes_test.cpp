// SPDX-License-Identifier: GPL-3.0-or-later
// Every variant of the pass inner loops (the build's own and, where the
// processor has it, AVX2) against the plain one-sample-at-a-time passes,
// on shapes that hit the block edges, the one-row remainder, short rows and
// the tail of the vertical strips.
#include "scale/passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "random_picture.h"
#include "reference_passes.h"
#include "scale/kernel_variant.h"
#include "scale/pass_jobs.h"

namespace {

// Ties both inner loops of one kernel variant to its name, so the tests can run each variant
// through the same code and a failure message can say which one gave the wrong bytes.
struct Variant {
    const char *name;
    void (*horizontal)(const HorizontalJob &);
    void (*vertical)(const VerticalJob &);
};

// Goes through the available variants only, because calling a kernel the processor lacks would
// stop the whole test program. What gets tested therefore depends on the machine: without AVX2 the
// list holds just the generic entry.
std::vector<Variant> variants() {
    std::vector<Variant> list;
    for (KernelVariant variant : available_kernel_variants()) {
        const PassKernels kernels = pass_kernels_of(variant);
        list.push_back({kernel_variant_name(variant), kernels.horizontal, kernels.vertical});
    }
    return list;
}

// The byte count comes from the first picture alone, so the second must have at least as many
// bytes. Both tests create the two pictures with the same width, height and channels, which keeps
// the read of b within bounds.
bool same_bytes(const Picture &a, const Picture &b) {
    const size_t count = picture_byte_count(a.width, a.height, a.channels);
    return std::equal(a.data.get(), a.data.get() + count, b.data.get());
}

struct Shape {
    // The first two sizes lie along the filtered axis. For {37, 11, 25} the horizontal test turns
    // 37 x 25 pixels into 11 x 25, and the vertical test turns 25 x 37 into 25 x 11.
    int sourceSize, destinationSize, across;  // across: rows (horizontal) or width (vertical)
};

// No shape has equal source and destination sizes. The reference passes answer that case with a
// plain copy and no weights table, so such an entry would not compare the filter loops at all.
const Shape kShapes[] = {{37, 11, 25}, {5, 23, 9}, {1, 4, 30}, {4, 1, 24},
                         {200, 3, 7},  {9, 8, 3},  {2, 3, 49}, {64, 48, 8}};

}  // namespace

TEST(PassVariants, HorizontalMatchesThePlainPass) {
    for (const Variant &variant : variants()) {
        for (int kind = 0; kind < 7; ++kind) {
            CGenericFilter filter;
            start_CGenericFilter(&filter, kind);
            for (int channels : {1, 3, 4}) {
                for (const Shape &shape : kShapes) {
                    const Picture source = random_picture(shape.sourceSize, shape.across, channels,
                                                          kind + shape.across);
                    Picture expected;
                    Picture actual;
                    new_picture(&expected, shape.destinationSize, shape.across, channels);
                    new_picture(&actual, shape.destinationSize, shape.across, channels);
                    ASSERT_EQ(reference::horizontal(&filter, &source, shape.sourceSize, &expected,
                                                    shape.destinationSize, shape.across),
                              1);
                    // Built from the same filter and sizes as the table the reference pass makes
                    // for itself, so a difference in the bytes points at the inner loops and not
                    // at the weights.
                    WeightsTable table;
                    ASSERT_EQ(create_weights_table(&table, &filter, shape.destinationSize,
                                                   shape.sourceSize),
                              1);
                    // No buffer (one row at a time), a buffer of doubles,
                    // a buffer of bytes.
                    for (int buffering = 0; buffering < 3; ++buffering) {
                        std::vector<double> buffer(
                            static_cast<size_t>(shape.sourceSize) * kHorizontalBufferLanes + 4);
                        // The three bufferings write into the same picture. Without clearing it, a
                        // run that skipped some pixels would still pass on the correct bytes left
                        // by the run before.
                        std::fill(actual.data.get(),
                                  actual.data.get() +
                                      picture_byte_count(actual.width, actual.height, channels),
                                  0);
                        // Strides count bytes, one per sample: 37 pixels of 3 channels give a
                        // stride of 111. The job only points at the table, the pixels and the
                        // buffer, so all of them must outlive the kernel call.
                        HorizontalJob job{&table,
                                          source.data.get(),
                                          static_cast<size_t>(shape.sourceSize) * channels,
                                          shape.sourceSize,
                                          actual.data.get(),
                                          static_cast<size_t>(shape.destinationSize) * channels,
                                          shape.destinationSize,
                                          shape.across,
                                          channels,
                                          buffering == 0 ? nullptr : buffer.data(),
                                          buffering == 2};
                        variant.horizontal(job);
                        EXPECT_TRUE(same_bytes(actual, expected))
                            << variant.name << " kind " << kind << ", " << channels << " channels, "
                            << shape.sourceSize << " -> " << shape.destinationSize << " x "
                            << shape.across << ", buffering " << buffering;
                    }
                    // Released only after the last of the three runs, since each job points at
                    // this one table.
                    remove_weights_table(&table);
                }
            }
        }
    }
}

TEST(PassVariants, VerticalMatchesThePlainPass) {
    for (const Variant &variant : variants()) {
        for (int kind = 0; kind < 7; ++kind) {
            CGenericFilter filter;
            start_CGenericFilter(&filter, kind);
            for (int channels : {1, 3, 4}) {
                for (const Shape &shape : kShapes) {
                    // Width and height are swapped against the horizontal test: the filtered size
                    // is now the height, and across is the width.
                    const Picture source = random_picture(shape.across, shape.sourceSize, channels,
                                                          kind + shape.across);
                    Picture expected;
                    Picture actual;
                    new_picture(&expected, shape.across, shape.destinationSize, channels);
                    new_picture(&actual, shape.across, shape.destinationSize, channels);
                    ASSERT_EQ(reference::vertical(&filter, &source, shape.sourceSize, &expected,
                                                  shape.across, shape.destinationSize),
                              1);
                    WeightsTable table;
                    ASSERT_EQ(create_weights_table(&table, &filter, shape.destinationSize,
                                                   shape.sourceSize),
                              1);
                    // A row is handed over as a flat run of samples without a channel count,
                    // because one row weight applies to each sample of a source row alike. Rows
                    // have no padding, so this one number is both strides and the row length: 25
                    // pixels of 3 channels make 75.
                    const size_t samples = static_cast<size_t>(shape.across) * channels;
                    VerticalJob job{
                        &table,  source.data.get(),    samples, actual.data.get(), samples,
                        samples, shape.destinationSize};
                    variant.vertical(job);
                    EXPECT_TRUE(same_bytes(actual, expected))
                        << variant.name << " kind " << kind << ", " << channels << " channels, "
                        << shape.sourceSize << " -> " << shape.destinationSize << " x "
                        << shape.across;
                    remove_weights_table(&table);
                }
            }
        }
    }
}
