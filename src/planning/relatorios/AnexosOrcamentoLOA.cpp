/*
 * Supplies the budget annexes with code-to-text maps and with an organ heading built from them. A
 * form calls lerOrgaos to fill orgaos_ and poderes_, and the group made by grupoOrgao looks up the
 * current row's organ in them before its header prints. The maps are keyed by trimmed codes, so a
 * code has to be trimmed before it is looked up.
 */
#include "planning/relatorios/AnexosOrcamentoLOA.h"

#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// Works by position: column 0 becomes the key and column 1 the value. A repeated code keeps the
// row read last, and a query without rows gives an empty map.
QHash<QString, QString> mapaDescricoes(db::Database& banco, const QString& sql, const db::Params& params = {})
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    QHash<QString, QString> m;
    for (; !q.eof(); q.next())
        m.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return m;
}

} // namespace

QHash<QString, QString> descricoesRegistroLOA(db::Database& banco, RegistroLOA registro)
{
    switch (registro) {
    case RegistroLOA::Natureza:
        return mapaDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBNDESP"));
    case RegistroLOA::Orgao:
        return mapaDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBORGAO"));
    case RegistroLOA::Funcao:
        return mapaDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBFUNCAO"));
    case RegistroLOA::Subfuncao:
        return mapaDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBSUBFUNCAO"));
    case RegistroLOA::Programa:
        return mapaDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBPROGRAMA"));
    case RegistroLOA::Acao:
        return mapaDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBACAO"));
    }
    // Reached only by a value that matches no enumerator; the caller gets an empty map.
    return {};
}

QHash<QString, QString> poderesOrgaosLOA(db::Database& banco)
{
    return mapaDescricoes(banco, QStringLiteral("select CODIGO, PODER from TBORGAO"));
}

QHash<QString, QString> descricoesFonteLOA(db::Database& banco, const QString& versao)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCR, VERSAO from TBFONTE order by CODIGO, VERSAO"));
    q.open();
    QHash<QString, QString> m;
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString().trimmed();
        // The first row of a code is a fallback that only a row of the wanted edition replaces.
        // With editions 1, 2 and 3 of a code and versao "2", row 1 is inserted, row 2 replaces it
        // and row 3 is skipped; with versao "9", row 1 stays.
        if (!m.contains(codigo) || q.field(2).asString().trimmed() == versao.trimmed())
            m.insert(codigo, q.field(1).asString().trimmed());
    }
    return m;
}

CabecalhoOrgaoLOA cabecalhoOrgaoLOA(const QString& orgao, const QHash<QString, QString>& descricoes,
                                    const QHash<QString, QString>& poderes)
{
    const QString codigo = orgao.trimmed();
    const auto d = descricoes.constFind(codigo);
    if (d == descricoes.cend())
        return {};
    // An organ without an entry in poderes yields an empty string here and so is headed as
    // executive.
    const QString poder =
        poderes.value(codigo) == QLatin1String("1") ? QStringLiteral("-LEGISLATIVO") : QStringLiteral("-EXECUTIVO");
    // The code is cut by position: "031234" gives 03.0000 on the first line and 03.1234 on the
    // second, and characters after the sixth are dropped.
    return {codigo.left(2) + QStringLiteral(".0000") + poder, codigo.left(2) + u'.' + codigo.mid(2, 4) + u'-' + *d};
}

AnexoOrcamentoLOA::AnexoOrcamentoLOA(db::Database& banco, const QString& nome, bool assinaturas,
                                     const report::PageSetup& setup)
    : FramedReport(report::HeaderVariant::AnexoOrcamento, setup), banco_(banco), assinaturas_(assinaturas)
{
    documentName = nome;
}

void AnexoOrcamentoLOA::assinaturasEm(report::Band& band, double y)
{
    frame.addSignatureBlock(band, y, assinaturas_);
}

report::Group& AnexoOrcamentoLOA::grupoOrgao()
{
    const double w = page.contentWidth();
    report::Group& g = addGroup(QStringLiteral("ORGAO"));
    g.startNewPage = true;
    g.header.name = QStringLiteral("QRGroup1");
    // 12 for the heading lines plus 10 for the caption frame, 22 in all.
    g.header.height = kTopoColunas + 10;
    report::Element* poder = &g.header.text(0, 1, w, 4.5, {}, report::sans(9, true));
    report::Element* nome = &g.header.text(0, 6, w, 4.5, {}, report::sans(9, true));
    g.header.frame(0, kTopoColunas, w, 10);
    // Fills both lines from the current row, which must have an ORGAO column. The captured
    // pointers refer to elements of this header, so those must stay in place. If lerOrgaos has not
    // run, the maps are empty and both lines print blank.
    g.header.beforePrint = [this, poder, nome](report::Band&) {
        const CabecalhoOrgaoLOA c = cabecalhoOrgaoLOA(row().text(QStringLiteral("ORGAO")), orgaos_, poderes_);
        poder->text = c.poder;
        nome->text = c.orgao;
    };
    return g;
}

void AnexoOrcamentoLOA::lerOrgaos()
{
    orgaos_ = descricoesRegistroLOA(banco_, RegistroLOA::Orgao);
    poderes_ = poderesOrgaosLOA(banco_);
}

} // namespace tavrin
