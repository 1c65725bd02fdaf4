/*
 * Gives each bank statement PDF in a folder the name built from its account's agency, number and
 * type, then offers to copy the folder's PDFs to the capture folder of the managing unit. The
 * accounts come from one query, and each one drives its own rename attempts. The copy comes last
 * because it takes the files under their new names.
 */
#include "execution/RenomearExtratos.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin {

namespace {

// The bank accounts that have an account number.
const QString kSqlContasBancarias = QStringLiteral(R"(
select CODIGO, AGENCIA, CONTA, TIPO_CC from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CONTA <> '000000000000'
 order by CODIGO)");

} // namespace

// "301234" becomes "201234", while "201234" and "712345" come back unchanged.
QString unidadeCapturaSagres(const QString& unidadeGestora)
{
    // A text comparison, as the capture program's folders were always named.
    if (unidadeGestora > QStringLiteral("299999") && !unidadeGestora.startsWith(u'7'))
        return QStringLiteral("2") + unidadeGestora.mid(1, 5);
    return unidadeGestora;
}

QString nomeExtratoSagres(const QString& unidadeGestora, const QString& agencia, const QString& conta,
                          const QString& tipoConta, const QString& competencia)
{
    // The parts are joined with no separator and no padding, so each must arrive with the width
    // the name needs.
    return QStringLiteral("extrato") + unidadeGestora + agencia + u'0' + conta + tipoConta + competencia +
           QStringLiteral(".pdf");
}

int RenomearExtratos(db::Database& banco, const ContextoRotinas& c, const QString& pastaExtratos,
                     const QString& pastaCapturaSagres)
{
    // Only the capture folder uses the converted unit; the file names keep the unit as it stands
    // in the context.
    const QString unidade = unidadeCapturaSagres(c.unidadeGestora);
    const QString pasta = comBarraFinal(pastaExtratos);
    db::Query q(banco);
    q.setSql(kSqlContasBancarias);
    q.open();
    int renomeados = 0;
    for (; !q.eof(); q.next()) {
        // For code 7 both "0007.pdf" and "00007.pdf" are tried against this one name. When both
        // exist the four-digit file takes it, since QFile::rename does not overwrite, so an
        // account adds at most one to the count.
        const QString novo =
            pasta + nomeExtratoSagres(c.unidadeGestora, q.field("AGENCIA").asString(), q.field("CONTA").asString(),
                                      q.field("TIPO_CC").asString(), c.competencia);
        // A missing file, or a target already there, is skipped silently.
        for (int digitos : {4, 5})
            if (QFile::rename(pasta + CompletarZeros(q.field("CODIGO").asInteger(), digitos) + QStringLiteral(".pdf"),
                              novo))
                ++renomeados;
    }
    if (c.terminalService) {
        ui().info(kMsgExtratosRenomeados);
        return renomeados;
    }
    const QString captura = comBarraFinal(pastaCapturaSagres) + unidade + QStringLiteral("/Extratos Bancários");
    if (!ui().question(kCaptionSistema, QStringLiteral("Extratos Renomeados com Sucesso...\r\rCopiar os arquivos "
                                                       "para a pasta:\r") +
                                            captura + QStringLiteral(" ?")))
        return renomeados;
    // The folder is not created here; the renames already made stand and are still counted in the
    // answer.
    if (!QFileInfo(captura).isDir()) {
        ui().error(kMsgDiretorioInexistente);
        return renomeados;
    }
    // Takes every PDF in the folder, including those renamed in an earlier run.
    for (const QFileInfo& f : QDir(pasta).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        const QString destino = captura + u'/' + f.fileName();
        // QFile::copy refuses an existing target, so the earlier copy has to go first.
        QFile::remove(destino);
        QFile::copy(f.filePath(), destino);
    }
    ui().info(kMsgArquivosCopiados);
    return renomeados;
}

} // namespace tavrin
