#pragma once
// The working-context values every report reads, set to known texts.
#include "core/Contexto.h"

inline void contextoDeRelatorio()
{
    tavrin::ContextoTrabalho& c = tavrin::ctx();
    c.NomeEntidade = "PREFEITURA MUNICIPAL DE TESTE";
    c.TituloEstado = "ESTADO DA PARAIBA";
    c.NotaRodape = "Rodapé da entidade";
    c.ImprimirDataHora = false;
    c.CompetenciaAtual = "052021";
    c.NomeGestor = "JOSÉ GESTOR";
    c.NomeContador = "MARIA CONTADORA";
    c.CrcContador = "PB-001234/O";
    c.ArquivoLogo.clear();
    c.ArquivoAssinaturaGestor.clear();
    c.ArquivoAssinaturaContador.clear();
}
