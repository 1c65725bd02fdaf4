/*
 * Downloads from file and loopback addresses, checking that a success yields the same bytes and
 * that a failure returns false and leaves no target file.
 */
#include "core/Download.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;

TEST(Download, LocalFileIsCopiedAndMissingUrlLeavesNoFile)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("origem.txt");
    {
        // The block closes the file, so that its buffered bytes are on disk before the copy reads
        // them.
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("07.02.043\n");
    }
    const QString dest = dir.filePath("baixado.txt");
    ASSERT_TRUE(BaixarArquivoUrl("file://" + src, dest));
    QFile got(dest);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), "07.02.043\n");
    got.close();

    const QString dest2 = dir.filePath("nada.txt");
    EXPECT_FALSE(BaixarArquivoUrl("file://" + dir.filePath("inexistente.txt"), dest2));
    EXPECT_FALSE(QFile::exists(dest2));
    EXPECT_FALSE(QFile::exists(dest2 + ".part"));
    // Nothing listens on this loopback port: refused at once.
    EXPECT_FALSE(BaixarArquivoUrl("http://127.0.0.1:9/versao.txt", dest2, 5));
    EXPECT_FALSE(QFile::exists(dest2));
}
