#include "exports/siai/CreditosXML_2020.h"

#include "db/Query.h"

#include <vector>

namespace tavrin {

namespace {

const QString kSqlDecretos = QStringLiteral(
    "select NUMERO, LEI, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC from TBDecreto where ANO = :ano and TIPO = :tipo "
    "order by NUMERO, ANO, TIPO desc, ORGAO, ACAO, NDESP, FONTE");

// The special and extraordinary files keep a blank after some closing tags,
// as the court's layout has them.
const LeiauteRemessa kLeiauteCreditosComLei = {
    {.elemento = "lei", .brancoAposFecho = true},
    {.elemento = "valorExcessoArrecadacao", .brancoAposFecho = true},
    {.elemento = "creditosEspeciais", .brancoAposFecho = true},
    {.elemento = "creditosExtraordinarios", .brancoAposFecho = true},
};

// How the three files of the family differ.
struct FamiliaCredito {
    const char* arquivo;
    TipoRemessa tipo;
    const char* tipoDecreto;
    const char* lista;
    const char* item;
    bool suplementar; // no law line, "###0.00" annulments, the exceptions line
};

struct DecretoCredito {
    QString lei, numero, sf, ea, ad, oc;
    QString excecoes{}; // only the supplementary file has the line
};

void gerarCreditos(db::Database& banco, const QString& pasta, const DadosRemessa& dados, const FamiliaCredito& f)
{
    std::vector<DecretoCredito> decretos;
    db::Query q(banco);
    q.setSql(kSqlDecretos);
    q.bind(QStringLiteral("ano"), dados.competencia.mid(2, 4));
    q.bind(QStringLiteral("tipo"), QString::fromLatin1(f.tipoDecreto));
    for (q.open(); !q.eof(); q.next()) {
        const Currency anulacao = q.field(4).asCurrency();
        decretos.push_back({q.field(1).asString(), q.field(0).asString(), inteiroRemessa(q.field(2).asCurrency()),
                            inteiroRemessa(q.field(3).asCurrency()),
                            f.suplementar ? decimalRemessa(anulacao) : inteiroRemessa(anulacao),
                            inteiroRemessa(q.field(5).asCurrency())});
    }
    // A year without decrees still delivers one item of zeros.
    if (decretos.empty()) {
        const QString zero = QStringLiteral("0.00");
        decretos.push_back({QStringLiteral("00"), QStringLiteral("00"), zero, zero, zero, zero, QStringLiteral("0")});
    }

    ElementoRemessa lista(QString::fromLatin1(f.lista));
    for (const DecretoCredito& d : decretos) {
        ElementoRemessa& item = lista.filho(QString::fromLatin1(f.item));
        if (!f.suplementar)
            item.valor(QStringLiteral("lei"), d.lei);
        item.valor(QStringLiteral("numeroDecreto"), d.numero)
            .valor(QStringLiteral("valorSupervavitFinanceiro"), d.sf)
            .valor(QStringLiteral("valorExcessoArrecadacao"), d.ea)
            .valor(QStringLiteral("valorAnulacao"), d.ad)
            .valor(QStringLiteral("valorOpercaoCredito"), d.oc);
        if (f.suplementar)
            item.valor(QStringLiteral("excecoesLoa"), d.excecoes);
    }
    RemessaXML r(pasta, QString::fromLatin1(f.arquivo), dados, f.tipo,
                 f.suplementar ? LeiauteRemessa{} : kLeiauteCreditosComLei);
    r.escrever(lista);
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
