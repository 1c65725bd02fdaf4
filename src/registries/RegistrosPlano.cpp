#include "registries/RegistrosPlano.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "registries/Registry.h"
#include "registries/RegistrosOrcamento.h"

#include <memory>

namespace tavrin {

namespace {

const QString kSqlValorLoa = QStringLiteral(R"(select first 1 VALOR from TBLEIS where TIPO = 0 order by NUMERO)");

} // namespace

RegistryDef registroInteiro(const QString& classe, const QString& caption, const QString& aba, const QString& tabela,
                            const QString& dataset, const QString& formato, const QString& recusa)
{
    RegistryDef d = registroBase(classe, caption, aba, tabela, dataset, 4, recusa);
    d.codigoInteiro = true;
    d.buscaQualquerTamanho = true;
    d.descricao = QStringLiteral("DESCRICAO");
    d.sqlBusca = QStringLiteral("select * from %1 where DESCRICAO starting with :texto order by DESCRICAO").arg(tabela);
    d.grade = {{"CODIGO", "Código", formato}, {"DESCRICAO", "Descrição", {}}};
    d.campos = {campoRegistro("CODIGO", "Código*", Entrada::Digitos, 6),
                campoRegistro("DESCRICAO", "Descrição*", Entrada::Maiuscula, 50)};
    d.valido = [](Registry& r) { return !r.texto("CODIGO").isEmpty() && !r.texto("DESCRICAO").isEmpty(); };
    d.alterarRecarrega = false;
    return d;
}

int proximoCodigoTabela(Registry& r, const QString& tabela)
{
    return int(r.banco().value(QStringLiteral("select max(CODIGO) from %1").arg(tabela)).asInteger()) + 1;
}

RegistryDef registroServicoDesp()
{
    RegistryDef d = registroInteiro(
        QStringLiteral("TFrmServicoDesp"), QStringLiteral("Cadastro de Serviço de Despesa"),
        QStringLiteral("Serviço de Despesa"), QStringLiteral("TBTPSERVICODESP"), QStringLiteral("cdsTBTPServicoDesp"),
        QStringLiteral("0000"),
        QStringLiteral("Não foi possível excluir este serviço, pois existe referência para este registro no sistema!"));
    // Ordered by code, as typed (the service search keeps the case).
    d.sqlBusca = QStringLiteral("select * from TBTPSERVICODESP where DESCRICAO starting with :texto order by CODIGO");
    d.perguntaExclusao = QStringLiteral("Confirma Deleção ?");
    d.antesExcluir = [](Registry& r) { return r.valor(QStringLiteral("CODIGO")).asInteger() > 0; };
    // Code and description are the table's save rules.
    d.valido = [](Registry&) { return true; };
    d.botoes = {{QStringLiteral("btnTodos"), QStringLiteral("Todos"), true, [](Registry& r) { r.recarregar(); }}};
    return d;
}

RegistryDef registroLeis()
{
    RegistryDef d =
        registroBase(QStringLiteral("TFrmCadLeis"), QStringLiteral("Cadastro das Leis"), QStringLiteral("Leis"),
                     QStringLiteral("TBLEIS"), QStringLiteral("cdsTbLeis"), 8,
                     QStringLiteral("Não foi possível excluir esta LEI, pois existe referência para ela no sistema!"));
    d.codigo = QStringLiteral("NUMERO");
    d.descricao = QStringLiteral("DESCRICAO");
    d.semQuebra = true;
    d.sqlLista = QStringLiteral("select * from TBLEIS order by NUMERO");
    d.sqlBusca.clear();
    d.msgDuplicado = kMsgLeiJaCadastrada;
    d.msgCodigoAusente = QStringLiteral("Lei não cadastrada no Sistema!");
    d.perguntaExclusao = QStringLiteral("Confirma a exclusão ?");
    d.aposRecusa = RegistryDef::AposRecusa::Recarregar;
    d.incluirRecarrega = false;
    d.alterarRecarrega = false;
    d.focoAlteracao = QStringLiteral("DATA");
    d.grade = {{"NUMERO", "Número", {}}, {"DATA", "Data", {}}, {"TIPO", "Tipo", {}}, {"DESCRICAO", "Descrição", {}}};
    CampoRegistro tipo = campoRegistro("TIPO", kRotuloTipoLei, Entrada::Radio);
    tipo.textos = kTiposLei;
    tipo.valores = {"0", "1", "2", "3", "4", "5", "6"};
    CampoRegistro numero = campoRegistro("NUMERO", kRotuloNumeroLei, Entrada::Texto, 8);
    numero.nota = QStringLiteral("nnnnAAAA");
    d.campos = {numero, campoRegistro("DATA", kRotuloDataLei, Entrada::Data), tipo,
                campoRegistro("DESCRICAO", kRotuloDescricaoLei, Entrada::Memo, 100)};
    // The budget law's amount and the share it lets decrees supplement by
    // annulment, in one box: only a budget law (and, for the share, the laws
    // of transposition) fills them.
    CampoRegistro valorLei = campoRegistro("VALOR", kRotuloValorLei, Entrada::Dinheiro);
    CampoRegistro percentual = campoRegistro("PERCENTUAL", kRotuloPercentualLei, Entrada::Dinheiro);
    valorLei.grupo = percentual.grupo = QStringLiteral("Lei Orçamentária (Autorização Legal) ");
    d.campos.push_back(valorLei);
    d.campos.push_back(percentual);
    CampoRegistro decreto = campoRegistro("DECRETO", "Decreto de calamidade pública", Entrada::Marca);
    decreto.valores = {"S", "N"};
    d.campos.push_back(decreto);

    // The LOA law's value, looked up each time the maintenance tab opens.
    auto valorLoa = std::make_shared<Currency>();
    const auto lerValorLoa = [valorLoa](Registry& r) { *valorLoa = r.banco().value(kSqlValorLoa).asCurrency(); };
    const auto regraTipo = [valorLoa](Registry& r) {
        const int tipo = r.valor(QStringLiteral("TIPO")).isNull() ? -1 : r.valor(QStringLiteral("TIPO")).asInt();
        const bool loa = tipo == 0, suplementa = tipo == 5 || tipo == 6;
        r.habilitar(QStringLiteral("VALOR"), loa);
        r.habilitar(QStringLiteral("PERCENTUAL"), loa || suplementa);
        if (tipo >= 1 && tipo <= 4) {
            r.definir(QStringLiteral("VALOR"), Currency());
            r.definir(QStringLiteral("PERCENTUAL"), Currency());
        } else if (suplementa) {
            r.definir(QStringLiteral("VALOR"), *valorLoa);
        }
    };
    d.aoIncluir = [lerValorLoa, regraTipo](Registry& r) {
        lerValorLoa(r);
        r.definir("TIPO", 3);
        r.definir("VALOR", Currency());
        r.definir("PERCENTUAL", Currency());
        regraTipo(r);
    };
    d.aoAlterar = [lerValorLoa, regraTipo](Registry& r) {
        lerValorLoa(r);
        regraTipo(r);
    };
    d.aoSair["TIPO"] = regraTipo;
    // The fields are the table's save rules (the first at fault named); a
    // law without its percentage is refused with both messages.
    d.valido = [](Registry&) { return true; };
    d.regrasComRecusa = {QStringLiteral("lei.percentual")};
    return d;
}

RegistryDef registroEixoIntegracao()
{
    RegistryDef d = registroInteiro(
        QStringLiteral("TFrmEixo_Integracao"), QStringLiteral("Cadastro dos Eixos de Integração"),
        QStringLiteral("Eixo de Integração"), QStringLiteral("TBEIXO_INTEGRACAO"),
        QStringLiteral("cdsTBEixo_Integracao"), QStringLiteral("00"),
        QStringLiteral("Não foi possível excluir este registro, porque já existe referência para ela no sistema!"));
    d.carimbos = false;
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;
    d.grade.push_back({"OBJETIVO", "Objetivo", {}});
    d.campos.push_back(campoRegistro("OBJETIVO", "Objetivo*", Entrada::Memo, 250));
    d.campos[1].tamanho = 80;
    d.focoAlteracao = QStringLiteral("OBJETIVO");
    d.proximoCodigo = [](Registry& r) { return proximoCodigoTabela(r, QStringLiteral("TBEIXO_INTEGRACAO")); };
    d.valido = [](Registry& r) {
        return !r.texto("CODIGO").isEmpty() && r.texto("DESCRICAO").size() > 3 && r.texto("OBJETIVO").size() > 5;
    };
    return d;
}

RegistryDef registroMacroObjetivo()
{
    RegistryDef d = registroInteiro(
        QStringLiteral("TFrmMacroObjetivo"), QStringLiteral("Cadastro de Macro-objetivo"),
        QStringLiteral("Macro-objetivo"), QStringLiteral("TBMACROOBJETIVO"), QStringLiteral("cdsTBMacroObjetivo"),
        QStringLiteral("0000"),
        QStringLiteral(
            "Não foi possível excluir este Macro-objetivo porque já existe referência para ela no sistema!"));
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;
    d.grade.push_back({"EIXO_INTEGRACAO", "Exixo de Integração", {}});
    d.campos[1].entrada = Entrada::Memo;
    d.campos[1].tamanho = 255;
    CampoRegistro eixo = campoRegistro("EIXO_INTEGRACAO", "Eixo de\nIntegração*", Entrada::Lookup);
    eixo.lookupDataset = "cdsTBEixo_Integracao";
    eixo.lookupChave = "CODIGO";
    eixo.lookupTexto = "DESCRICAO";
    d.campos.push_back(eixo);
    const auto abrirEixos = [](Registry& r) {
        r.lista(QStringLiteral("cdsTBEixo_Integracao"))
            .reopen(QStringLiteral("select * from TBEIXO_INTEGRACAO order by CODIGO"));
    };
    d.botoes = {{QStringLiteral("btnEixo"), QStringLiteral("..."), false, [abrirEixos](Registry& r) {
                     if (r.abrirJanela)
                         r.abrirJanela(QStringLiteral("TFrmEixo_Integracao"));
                     abrirEixos(r);
                 }}};
    d.aoAbrir = abrirEixos;
    d.aoFechar = [](Registry& r) { r.lista(QStringLiteral("cdsTBEixo_Integracao")).restoreDefaultCommandText(); };
    d.proximoCodigo = [](Registry& r) { return proximoCodigoTabela(r, QStringLiteral("TBMACROOBJETIVO")); };
    d.valido = [](Registry& r) {
        return !r.texto("CODIGO").isEmpty() && !r.texto("DESCRICAO").isEmpty() && !r.valor("EIXO_INTEGRACAO").isNull();
    };
    return d;
}

} // namespace tavrin
