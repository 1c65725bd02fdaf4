/*
 * Prepares the database rows that the document tests print and reads the finished PDFs back as
 * text. Creditor and account texts are written once for the suite, three tables are emptied before
 * each test, and each test then adds its cash rows through mov(). Once a test has written a report
 * to disk, textoPdf() flattens it into one searchable line.
 */
#include "DocumentosTeste.h"

#include "ContextoRelatorio.h"

#include <QProcess>

namespace tavrin::test {

void DocumentosTeste::SetUpTestSuite()
{
    // The base setup has to run first: the updates below change rows 10, 11 and 50, which must
    // already be there, and in SQL an update that matches no row is not an error.
    BancoAnoTeste::SetUpTestSuite();
    db::Database& b = banco();
    b.execute(QStringLiteral(
        "insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values (2, 'JOAO DA SILVA', "
        "'1', '012021', '2021-01-02', '00012345678909', '52998224725')"));
    b.execute(
        QStringLiteral("update TBPCONTAS set CONTA = '12345-6', DESCRICAO = 'BANCO DO BRASIL' where CODIGO = 10"));
    b.execute(
        QStringLiteral("update TBPCONTAS set CONTA = '65432-1', DESCRICAO = 'CAIXA ECONOMICA' where CODIGO = 11"));
    b.execute(QStringLiteral("update TBPCONTAS set DESCRICAO = 'CONSIGNACOES' where CODIGO = 50"));
}

void DocumentosTeste::SetUp()
{
    contextoDeRelatorio();
    BancoAnoTeste::SetUp();
    // Emptied after the base setup, so a test finds here only what it inserts itself and can reuse
    // keys such as CODIGO 1.
    for (const char* t : {"TBLIQUIDACAO", "TBLICITACAO", "TBTIPO_NF"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
}

void DocumentosTeste::mov(Mov m)
{
    // Works on the copy, so the caller's Mov keeps id 0. With a highest ID of 7 the row gets 8;
    // coalesce makes an empty table start at 1.
    if (m.id == 0)
        m.id = int(banco().value(QStringLiteral("select coalesce(max(ID), 0) + 1 from TBCAIXA")).asInteger());
    auto nulo = [](int v) { return v ? db::Value(v) : db::Value(); };
    auto texto = [](const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); };
    // MMAA follows the movement date, not the working context: 2021-02-01 is stored as 022021.
    banco().execute(
        QStringLiteral(
            "insert into TBCAIXA (CODIGO, ID, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, VL_EMP, RD, "
            "OE, DC, HISTORICO, RETENCAO, TPPAGO, NEMP, PARCELA, NEMP_RP, ANO_RP, CHEQUE, DOC_DEBAUT, DOC, FORNECEDOR, "
            "MMAA, DATACAD, OPERADOR, TIPO_LAN_REC, NOME_EMITENTE) values (:codigo, :id, :chave, :conta, :tpl, "
            ":receita, :data, :valor, :vlemp, :rd, :oe, '+', 'HISTORICO DO MOVIMENTO', :retencao, '001', :nemp, "
            ":parcela, :nemprp, :anorp, :cheque, :deb, :doc, :fornecedor, :mmaa, '2021-01-01', '52998224725', :tlr, "
            "'OPERADOR')"),
        {{"codigo", m.codigo},
         {"id", m.id},
         {"chave", m.chave},
         {"conta", m.conta},
         {"tpl", m.tpl},
         {"receita", m.codReceita},
         {"data", m.data},
         {"valor", dinheiro(m.valor)},
         {"vlemp", m.vlEmp.isEmpty() ? db::Value() : db::Value(dinheiro(m.vlEmp))},
         {"rd", m.rd},
         {"oe", m.oe},
         {"retencao", m.retencao},
         {"nemp", nulo(m.nemp)},
         {"parcela", nulo(m.parcela)},
         {"nemprp", nulo(m.nempRp)},
         {"anorp", texto(m.anoRp)},
         {"cheque", texto(m.cheque)},
         {"deb", texto(m.docDebAut)},
         {"doc", texto(m.doc)},
         {"fornecedor", m.fornecedor},
         {"mmaa", m.data.toString(u"MMyyyy")},
         {"tlr", m.tipoLanRec}});
}

QString textoPdf(const QString& path, int pagina)
{
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // First and last page are the same number, so page 3 becomes "-f 3 -l 3".
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    QProcess p;
    // The final "-" sends the text to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
    p.waitForFinished(30000);
    // Line breaks and column gaps shrink to single spaces, so a search phrase can span them. If
    // the tool does not start, the result is an empty string.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace tavrin::test
