// The year's check that its books are a city's: the employer's contributions
// on the sub-elements of the regime they are owed to, the purchases and
// their restos owed to firms (never to the entity's own payroll), the debt's
// service owed to the lender, a creditor's purchases of 100.000,00 or more
// in a unit under a procurement, the bidders of a procurement of the trade
// of its object, the national sub-element of a purchase its own and an
// annulment's reason of its kind.
#include "ConferenciaAnoInterno.h"

#include "db/Database.h"
#include "db/Query.h"

namespace tavrin::gerador::conferencia {

namespace {

// The creditors are told by their registered names: the INSS, a pension
// fund (the institute's unit), the entity's own payroll units ("FOLHA DE
// PAGAMENTO"), a lender (a bank or the INSS).
const RegraPorConsulta kRegrasDosLivros[] = {
    {"cidade.patronal",
     "de contribuição patronal fora do subelemento do regime do credor (INSS 002, regime próprio 008, FGTS 001 "
     "só à Caixa) ou com o subelemento do STN de outro",
     "select 'Empenho ' || e.NEMP, e.SUBELEMENTO || '/' || e.SUBELEMENTO_STN || ' ' || f.NOME from TBEMPENHO e "
     "join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR where substring(e.NDESP from 5 for 2) = '13' and ("
     "(e.SUBELEMENTO in ('001', '011') and not f.NOME containing 'CAIXA ECONOMICA') or "
     "(e.SUBELEMENTO = '002' and not f.NOME starting with 'INSTITUTO NACIONAL DO SEGURO SOCIAL') or "
     "(e.SUBELEMENTO in ('008', '010', '012', '020', '021', '022', '023') and not f.NOME containing 'PREVIDENCIA') or "
     "(f.NOME starting with 'INSTITUTO NACIONAL DO SEGURO SOCIAL' and e.SUBELEMENTO <> '002') or (f.NOME containing "
     "'PREVIDENCIA' and e.SUBELEMENTO not in ('008', '010', "
     "'012', '020', '021', '022', '023')) or e.SUBELEMENTO_STN <> substring(e.SUBELEMENTO from 2 for 2))"},
    {"cidade.compra-da-folha", "de compra, serviço ou obra devido à folha de pagamento da própria entidade",
     "select 'Empenho ' || e.NEMP, f.NOME from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR "
     "where substring(e.NDESP from 3 for 4) in ('9030', '9036', '9039', '9051', '9052') and (e.TPCREDOR = 3 or "
     "f.NOME starting with 'FOLHA DE PAGAMENTO') "
     "union all select 'Resto ' || r.NEMP || '/' || r.ANO, f.NOME from TBRESTOSAPG r join TBFORNEC f on f.CPFCNPJ = "
     "r.FORNECEDOR where substring(r.NDESP from 3 for 4) in ('9030', '9036', '9039', '9051', '9052') and f.NOME "
     "starting with 'FOLHA DE PAGAMENTO'"},
    {"cidade.divida-credor", "do serviço da dívida devido a quem não é o credor da dívida, um banco ou o INSS",
     "select 'Empenho ' || e.NEMP, f.NOME from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR "
     "left join TBDIVIDACONSOLIDADA d on d.ID_DIVIDA = e.DIVIDACONSOLIDADA "
     "where substring(e.NDESP from 5 for 2) in ('21', '22', '71', '72', '73', '74', '76', '77') and "
     "(d.FORNECEDOR is distinct from e.FORNECEDOR or f.TIPOCREDOR = '1' or not (f.NOME containing 'BANCO' or "
     "f.NOME containing 'CAIXA ECONOMICA' or f.NOME starting with 'INSTITUTO NACIONAL DO SEGURO SOCIAL')) "
     "union all select 'Resto ' || r.NEMP || '/' || r.ANO, f.NOME from TBRESTOSAPG r join TBFORNEC f on f.CPFCNPJ = "
     "r.FORNECEDOR where substring(r.NDESP from 5 for 2) in ('21', '22', '71', '72', '73', '74', '76', '77') and "
     "(f.TIPOCREDOR = '1' or not (f.NOME containing 'BANCO' or f.NOME containing 'CAIXA ECONOMICA' or "
     "f.NOME starting with 'INSTITUTO NACIONAL DO SEGURO SOCIAL'))"},
    {"cidade.compras-sem-licitacao",
     "comprou 100.000,00 ou mais do mesmo credor sem licitação, nas naturezas que a Paraíba licita",
     "select 'Órgão ' || e.ORGAO || ', credor ' || e.FORNECEDOR, sum(e.VALOR) from TBEMPENHO e "
     "where coalesce(e.TPLICI, '') in ('', '06', '09') and substring(e.NDESP from 3 for 4) in ('9030', '9036', "
     "'9039', '9051', '9052') and coalesce(e.SUBELEMENTO, '') not in ('021', '049', '050', '057', '089', '094') "
     "group by e.ORGAO, e.FORNECEDOR having sum(e.VALOR) >= 100000"},
    {"cidade.licitante-do-ramo", "vencida por quem não é do ramo do objeto",
     "select 'Licitação ' || l.NUMERO || ' (' || l.DESCRICAO || ')', f.NOME from TBLICITACAO l join TBLICIFORNEC p on "
     "p.NUMERO = l.NUMERO and p.TIPOLICI = l.TIPOLICI and p.UND_GESTORA = l.UND_GESTORA join TBFORNEC f on "
     "f.CPFCNPJ = p.FORNECEDOR where (l.DESCRICAO containing 'MEDICAMENTO' and not (f.NOME containing 'MEDICAMENTO' "
     "or f.NOME containing 'FARMA')) or (l.DESCRICAO containing 'COMBUSTIVE' and not (f.NOME containing "
     "'COMBUSTIVE' or f.NOME containing 'POSTO'))"},
    {"cidade.subelemento-stn",
     "com o subelemento do STN de outro subelemento (os combustíveis, 01, só no subelemento 001)",
     "select 'Empenho ' || e.NEMP, e.SUBELEMENTO || '/' || e.SUBELEMENTO_STN from TBEMPENHO e "
     "where substring(e.NDESP from 1 for 6) = '339030' and e.SUBELEMENTO_STN = '01' and e.SUBELEMENTO <> '001' "
     "union all select 'Resto ' || r.NEMP || '/' || r.ANO, r.SUBELEMENTO || '/' || r.SUBELEMENTO_STN from TBRESTOSAPG "
     "r where substring(r.NDESP from 1 for 6) = '339030' and r.SUBELEMENTO_STN = '01' and r.SUBELEMENTO <> '001'"},
    {"cidade.motivo-anulacao", "com o motivo de outro tipo (\"1 - Insuficiência Financeira\" o diz)",
     "select 'Anulação ' || CODIGO || ' do empenho ' || EMPENHO, MOTIVO from TBESTORNOEMP "
     "where TIPO_MOTIVO = 1 and not (upper(MOTIVO) containing 'INSUFICIENCIA' or upper(MOTIVO) containing "
     "'INSUFICIÊNCIA')"},
};

} // namespace

void conferirLivrosDaCidade(db::Database& banco, Falhas& falha)
{
    conferirPorConsultas(banco, kRegrasDosLivros, falha);
}

} // namespace tavrin::gerador::conferencia
