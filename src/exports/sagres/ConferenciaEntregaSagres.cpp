#include "exports/sagres/ConferenciaEntregaSagres.h"

#include "db/Database.h"
#include "report/DbRowSources.h"
#include "shell/ConsultasSaldo.h"
#include "shell/ListaCodigos.h"
#include "shell/SelecaoUnidade.h"

namespace tavrin {

namespace {

// In the texts below %1 stands for the bound markers of the units and :c
// for the competência (MMAAAA).
const QString kOrgaosUnidades = orgaosDasUnidades(QStringLiteral("%1"));
// A text comparison of MMAAAA: one exercise per database, so it orders the months.
const QString kEmpenhosUnidades =
    QStringLiteral("NEMP in (select NEMP from TBEMPENHO where MMAA <= :c and ORGAO in ") + kOrgaosUnidades + u')';
const QString kRestosUnidades =
    QStringLiteral("NEMP_RP in (select NEMP from TBRESTOSAPG where ORGAO in ") + kOrgaosUnidades + u')';
const QString kBancosUnidades =
    QStringLiteral("(select CODIGO from TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA in ") +
    gruposContaDasUnidades(QStringLiteral("%1")) + u')';
const QString kContasTransferencia =
    QStringLiteral("(select CODIGO from TBPCONTAS where TRANSFERENCIA between 1 and 89 and UG_SAGRES is not null)");

QString somaCaixaCvd(const QString& coluna, const QString& condicoes)
{
    return QStringLiteral("select sum(%1) from TBCAIXA where MMAA = :c and ").arg(coluna) + condicoes;
}
QString somaDoMesCvd(const QString& tabela, const QString& condicoes)
{
    return QStringLiteral("select sum(VALOR) from %1 where MMAA = :c and ").arg(tabela) + condicoes;
}
QString contaBancariaCvd(const QString& coluna)
{
    return coluna + QStringLiteral(" in ") + kBancosUnidades;
}
QString contaTransferenciaCvd(const QString& coluna)
{
    return coluna + QStringLiteral(" in ") + kContasTransferencia;
}
QString todas(std::initializer_list<QString> condicoes)
{
    return QStringList(condicoes).join(QStringLiteral(" and "));
}
// The amount (VALOR) or the commitment's amount (VL_EMP) of the cash rows of
// the month that meet every condition.
QString valorCvd(std::initializer_list<QString> condicoes)
{
    return somaCaixaCvd(QStringLiteral("VALOR"), todas(condicoes));
}
QString empenhadoCvd(std::initializer_list<QString> condicoes)
{
    return somaCaixaCvd(QStringLiteral("VL_EMP"), todas(condicoes));
}

struct ParcelaCvd {
    int sinal;
    QString sql;
};
struct LinhaCvd {
    const char* legenda;
    std::vector<ParcelaCvd> parcelas;
    bool somaSaldoBancos = false; // the units' bank balance at the end of the month
};

const std::vector<LinhaCvd>& linhasCvd()
{
    const QString orgaos = QStringLiteral("ORGAO in ") + kOrgaosUnidades;
    const QString pagamento = QStringLiteral("RD = 2 and OE = 1");
    const QString extra = QStringLiteral("RD = 2 and OE = 2");
    const QString entra = QStringLiteral("TPLANCAMENTO = 1"), sai = QStringLiteral("TPLANCAMENTO = 2");
    const QString retencao = QStringLiteral("RETENCAO = 'S'");
    const QString receita = QStringLiteral("RD = 1 and OE = 1"), receitaExtra = QStringLiteral("RD = 1 and OE = 2");
    const QString transferenciaRd = QStringLiteral("RD = 3");
    // A bank account of the units on the column.
    const QString bancoCodconta = contaBancariaCvd(QStringLiteral("CODCONTA"));
    const QString bancoChave = contaBancariaCvd(QStringLiteral("CHAVE"));
    const QString bancoPcontas = contaBancariaCvd(QStringLiteral("PCONTAS"));
    static const std::vector<LinhaCvd> linhas = {
        {"Atualização Orçamentária", {{1, QStringLiteral("select sum(VALOR) from TBDECRETO where MMAA = :c")}}},
        {"Empenhos", {{1, somaDoMesCvd(QStringLiteral("TBEMPENHO"), orgaos)}}},
        {"Anulação de Empenhos", {{1, somaDoMesCvd(QStringLiteral("TBESTORNOEMP"), orgaos)}}},
        {"Liquidação", {{1, somaDoMesCvd(QStringLiteral("TBLIQUIDACAO"), orgaos)}}},
        {"Estorno de Liquidação", {{1, somaDoMesCvd(QStringLiteral("TBESTORNOLIQ"), orgaos)}}},
        {"Pagamentos de Empenhos", {{1, empenhadoCvd({pagamento, entra, kEmpenhosUnidades})}}},
        {"Estorno de Pagamentos e Empenho", {{1, empenhadoCvd({pagamento, sai, kEmpenhosUnidades})}}},
        {"Retenção", {{1, valorCvd({retencao, entra, kEmpenhosUnidades})}}},
        {"Pagamentos de Restos a Pagar", {{1, empenhadoCvd({extra, entra, kRestosUnidades})}}},
        {"Estorno de Pagamento de Restos", {{1, empenhadoCvd({extra, sai, kRestosUnidades})}}},
        {"Retenção de Restos", {{1, valorCvd({retencao, entra, kRestosUnidades})}}},
        {"Cancelamento de Restos a Pagar", {{1, somaDoMesCvd(QStringLiteral("TBCANCEL_RESTOS"), orgaos)}}},
        {"Saldo Mensal",
         {{1, somaDoMesCvd(QStringLiteral("TBCONCILIACAO"),
                           todas({QStringLiteral("TIPO in ('1', '4', '5')"), bancoPcontas}))},
          {-1,
           somaDoMesCvd(QStringLiteral("TBCONCILIACAO"), todas({QStringLiteral("TIPO in ('2', '3')"), bancoPcontas}))}},
         true},
        {"Conciliação Bancária", {{1, somaDoMesCvd(QStringLiteral("TBCONCILIACAO"), bancoPcontas)}}},
        {"Transferência Concedida",
         {{1, valorCvd({transferenciaRd, entra, contaTransferenciaCvd(QStringLiteral("CHAVE")), bancoCodconta})},
          {-1, valorCvd({transferenciaRd, sai, contaTransferenciaCvd(QStringLiteral("CODCONTA")), bancoChave})}}},
        {"Transferência Recebida",
         {{1, valorCvd({transferenciaRd, entra, contaTransferenciaCvd(QStringLiteral("CODCONTA")), bancoChave})},
          {-1, valorCvd({transferenciaRd, sai, contaTransferenciaCvd(QStringLiteral("CHAVE")), bancoCodconta})}}},
        {"Receita Orçamentária",
         {{1, valorCvd({receita, entra, QStringLiteral("TIPO_LAN_REC = 1"), bancoCodconta})},
          {-1, valorCvd({receita, entra, QStringLiteral("TIPO_LAN_REC > 1"), bancoCodconta})}}},
        {"Estorno de Receita Orçamentária", {{1, valorCvd({receita, sai, bancoCodconta})}}},
        {"Receita Extra", {{1, valorCvd({receitaExtra, entra, bancoCodconta})}}},
        {"Estorno de Receita Extra", {{1, valorCvd({receitaExtra, sai, bancoCodconta})}}},
        // A payment of restos a pagar on an extra account counts its gross amount.
        {"Despesa Extra",
         {{1, valorCvd({extra, entra, QStringLiteral("NEMP_RP is null"), bancoCodconta})},
          {1, empenhadoCvd({extra, entra, QStringLiteral("NEMP_RP is not null"), bancoCodconta})}}},
        {"Estorno de Despesa Extra", {{1, valorCvd({extra, sai, bancoCodconta})}}},
        {"Estorno de Retenção",
         {{1, valorCvd(
                  {QStringLiteral("RD = 1"), sai,
                   QStringLiteral("NEMP in (select NEMP from TBEMPENHO where ORGAO in ") + kOrgaosUnidades + u')'})}}},
        // The restos a pagar by number and year together.
        {"Estorno de Retenção de Restos",
         {{1, valorCvd({QStringLiteral("RD = 1"), sai,
                        QStringLiteral("exists (select 1 from TBRESTOSAPG r where r.NEMP = TBCAIXA.NEMP_RP and "
                                       "r.ANO = TBCAIXA.ANO_RP and r.ORGAO in ") +
                            kOrgaosUnidades + u')'})}}},
    };
    return linhas;
}

const QString kSqlContasCheckList = QStringLiteral(R"(
select CODIGO, CONTA, DESCRICAO, CA, BANCO, AGENCIA, TIPO_CC
  from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CONTA <> '000000000000'
 order by CONTA, BANCO, AGENCIA, TIPO_CC, CODIGO)");

} // namespace

std::vector<LinhaConferenciaCvd> conferenciaCvdSagres(db::Database& banco, const Competencia& c,
                                                      const QStringList& unidades)
{
    db::Params params{{"c", c.mmaaaa()}};
    const QString marcadores = MarcadoresDaLista(QStringLiteral("ug"), unidades, params);
    std::vector<LinhaConferenciaCvd> r;
    for (const LinhaCvd& l : linhasCvd()) {
        Currency valor;
        for (const ParcelaCvd& p : l.parcelas) {
            const Currency soma =
                banco.value(QString(p.sql).replace(QStringLiteral("%1"), marcadores), params).asCurrency();
            valor += p.sinal > 0 ? soma : -soma;
        }
        if (l.somaSaldoBancos)
            valor += CalcularSaldoBancos(banco, c.mmaaaa(), 3, unidades.join(u','));
        r.push_back({QString::fromUtf8(l.legenda), valor});
    }
    return r;
}

std::optional<PedidoConferenciaCvd> pedidoConferenciaCvd(const QString& resposta, const Competencia& c)
{
    const QString r = resposta.trimmed();
    if (r.isEmpty() || r == QLatin1String("1"))
        return std::nullopt;
    return PedidoConferenciaCvd{kTituloConferenciaCvd + c.mmBarraAaaa(), RotuloUnidades(r), CodigosDaLista(r)};
}

std::shared_ptr<report::MemoryRowSource> contasCheckListSagres(db::Database& banco)
{
    return report::queryRows(banco, kSqlContasCheckList);
}

} // namespace tavrin
