#include "exports/siai/CreditosXML_2020.h"

#include "db/Query.h"

namespace tavrin {

namespace {

const QString kSqlDecretos = QStringLiteral(
    "select NUMERO, LEI, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC from TBDecreto where ANO = :ano and TIPO = :tipo "
    "order by NUMERO, ANO, TIPO desc, ORGAO, ACAO, NDESP, FONTE");

// How the three files of the family differ.
struct FamiliaCredito {
    const char* arquivo;
    TipoRemessa tipo;
    const char* tipoDecreto;
    const char* lista;
    const char* item;
    bool suplementar; // no law line, "###0.00" annulments, the exceptions line
};

void gerarCreditos(db::Database& banco, const QString& pasta, const DadosRemessa& dados, const FamiliaCredito& f)
{
    RemessaXML r(pasta, QString::fromLatin1(f.arquivo), dados, f.tipo);
    const QString lista = QString::fromLatin1(f.lista);
    const QString abre = QStringLiteral("    <%1>").arg(QString::fromLatin1(f.item));
    const QString fecha = QStringLiteral("    </%1>").arg(QString::fromLatin1(f.item));
    r.linha(QStringLiteral("  <%1>").arg(lista));

    // The court's layout keeps a blank after some lines of the special and
    // extraordinary files.
    const QString branco = f.suplementar ? QString() : QStringLiteral(" ");
    auto item = [&](const QString& lei, const QString& numero, const QString& sf, const QString& ea, const QString& ad,
                    const QString& oc, const QString& excecoes) {
        r.linha(abre);
        if (!f.suplementar)
            r.linha(QStringLiteral("      <lei>") + lei + QStringLiteral("</lei> "));
        r.linha(QStringLiteral("      <numeroDecreto>") + numero + QStringLiteral("</numeroDecreto>"));
        r.linha(QStringLiteral("      <valorSupervavitFinanceiro>") + sf +
                QStringLiteral("</valorSupervavitFinanceiro>"));
        r.linha(QStringLiteral("      <valorExcessoArrecadacao>") + ea + QStringLiteral("</valorExcessoArrecadacao>") +
                branco);
        r.linha(QStringLiteral("      <valorAnulacao>") + ad + QStringLiteral("</valorAnulacao>"));
        r.linha(QStringLiteral("      <valorOpercaoCredito>") + oc + QStringLiteral("</valorOpercaoCredito>"));
        if (f.suplementar)
            r.linha(QStringLiteral("      <excecoesLoa>") + excecoes + QStringLiteral("</excecoesLoa>"));
        r.linha(fecha);
    };

    db::Query q(banco);
    q.setSql(kSqlDecretos);
    q.bind(QStringLiteral("ano"), dados.competencia.mid(2, 4));
    q.bind(QStringLiteral("tipo"), QString::fromLatin1(f.tipoDecreto));
    q.open();
    if (q.eof()) {
        const QString zero = QStringLiteral("0.00");
        item(QStringLiteral("00"), QStringLiteral("00"), zero, zero, zero, zero, QStringLiteral("0"));
    }
    for (; !q.eof(); q.next()) {
        const Currency anulacao = q.field(4).asCurrency();
        item(RemessaXML::valor(q.field(1).asString()), RemessaXML::valor(q.field(0).asString()),
             inteiroRemessa(q.field(2).asCurrency()), inteiroRemessa(q.field(3).asCurrency()),
             f.suplementar ? decimalRemessa(anulacao) : inteiroRemessa(anulacao),
             inteiroRemessa(q.field(5).asCurrency()), QString());
    }
    r.linha(QStringLiteral("  </%1>").arg(lista) + branco);
    r.concluir();
}

} // namespace

void GerarSIAI_CreditosEspeciais_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados)
{
    gerarCreditos(
        banco, pasta, dados,
        {"creditos_especiais.xml", TipoRemessa::CreditosEspeciais, "E", "creditosEspeciais", "creditoEspecial", false});
}

void GerarSIAI_CreditosExtraordinarios_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados)
{
    gerarCreditos(banco, pasta, dados,
                  {"creditos_extraordinarios.xml", TipoRemessa::CreditosExtraordinarios, "X", "creditosExtraordinarios",
                   "creditoExtraordinario", false});
}

void GerarSIAI_CreditosSuplementares_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados)
{
    gerarCreditos(banco, pasta, dados,
                  {"creditos_suplementar.xml", TipoRemessa::CreditosSuplementares, "S", "creditosSuplementares",
                   "creditoSuplementar", true});
}

} // namespace tavrin
